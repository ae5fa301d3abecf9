/*
 * Turns the shown UI objects of a world into textured quads in drawable pixels and draws them in
 * few calls. Draw sets the GL state and visits the objects; its images, raw images and texts all
 * end in Quad, which stores four vertices and hands the quad to the batcher. Flush then copies the
 * vertices into batch order and issues the draws. The look number in shape.w ties these steps
 * together: it is a vertex attribute, part of the batch key and the index into _programs.
 * Initialize has to succeed before Draw is called.
 */
#include "app/UiRenderer.h"

#include "app/Shaders.h"
#include "app/SpriteAtlas.h"
#include "app/TiledTextures.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace lr {

namespace {

constexpr float kLip = 6.0f;              // reference pixels a button stands above its shadow
constexpr float kTextShadowAlpha = 0.45f; // of the text's own
constexpr float kCornerRadius = 16.0f;    // reference pixels
// A box over the play ("panel") has a light rim this wide, in reference pixels, to stand out from a dark sky.
constexpr float kRim = 2.0f;

// Alpha is left alone, so a sunk button keeps its transparency.
glm::vec4 Darker(glm::vec4 c, float f) {
    return {glm::vec3(c) * f, c.a};
}

// These sprites get a corner radius of half their height, which makes their ends full half
// circles.
bool IsPill(const std::string& sprite) {
    return sprite == "bar" || sprite == "switch";
}

bool IsRound(const std::string& sprite) {
    return sprite == "facebook" || sprite == "twitter";
}

// The on/off controls draw as switches whatever their picture.
bool IsSwitch(const Button* button, const std::string& sprite) {
    if (sprite == "switch")
        return true;
    if (!button)
        return false;
    const std::string& name = button->controlName();
    return name == ButtonNames::SoundSwitch || name == ButtonNames::VibroSwitch;
}

} // namespace

// Needs the GL context that made these objects to be current.
UiRenderer::~UiRenderer() {
    if (_vao)
        glDeleteVertexArrays(1, &_vao);
    if (_buffer)
        glDeleteBuffers(1, &_buffer);
    if (_indices)
        glDeleteBuffers(1, &_indices);
}

// Fails only when a shader program does not build. Missing fonts give a warning instead, and the
// UI then draws without text. The tiled textures have to come in the order of
// TiledTextures::Names(), because Draw indexes them with what Find returns.
bool UiRenderer::Initialize(GLuint atlasTexture, std::vector<GLuint> tiledTextures, std::string* error,
                            std::string* warning) {
    if (!_programs[kPicture].Build("UI picture", Shaders::kUiVertex, Shaders::kUiPictureFragment, error) ||
        !_programs[kPanel].Build("UI panel", Shaders::kUiVertex, Shaders::kUiPanelFragment, error) ||
        !_programs[kText].Build("UI text", Shaders::kUiVertex, Shaders::kUiTextFragment, error))
        return false;
    _atlasTexture = atlasTexture;
    _tiledTextures = std::move(tiledTextures);
    std::string fontError;
    if (!_text.Open(kFontFile, &fontError)) {
        std::string fallbackError;
        if (!_text.Open(kFallbackFontFile, &fallbackError))
            *warning = "UI: no text will be drawn: " + fontError + "; " + fallbackError;
    }
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_buffer);
    glGenBuffers(1, &_indices);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const GLsizei stride = sizeof(Vertex);
    // The attribute numbers 0 to 5 have to agree with the inputs of the UI vertex shader.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, shape)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, rim)));
    // The element buffer binding is stored in the vertex array, so it is bound while _vao is. The
    // array buffer binding is not, which is why Flush binds _buffer again before it uploads.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    glBindVertexArray(0);
    return true;
}

// Queues one rectangle; nothing is drawn until Flush. shape holds the half size, the corner radius
// and the look. Each vertex also carries its offset from the centre, so for a box from (10, 10) to
// (30, 20) the half size is (10, 5) and the grown top left corner has the offset (-11, -6).
void UiRenderer::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, glm::vec4 shape,
                      GLuint texture, float rim) {
    // Written as a negation so that NaN coordinates are dropped as well as empty or reversed
    // rectangles. It also rules out a division by zero in uvAt.
    if (!(max.x > min.x && max.y > min.y) || color.a <= 0.0f)
        return;
    // Half a pixel more on each side so that the smoothed edge of a rounded rectangle is not cut.
    glm::vec2 grow = shape.w == 1.0f ? glm::vec2(1.0f) : glm::vec2(0.0f);
    glm::vec2 a = min - grow, b = max + grow;
    glm::vec2 centre = (min + max) * 0.5f;
    // Corners grown past the rectangle get coordinates extended by the same slope, so the picture
    // inside does not shift.
    auto uvAt = [&](glm::vec2 p) { return uvMin + (uvMax - uvMin) * (p - min) / (max - min); };
    // Has to come before the vertices are added, as the quad's number is the count of quads stored
    // so far. The grown box is passed, so soft edges count as overlap too.
    _batcher.Add(static_cast<uint32_t>(_vertices.size() / 4), static_cast<int>(shape.w), texture, a, b);
    // Goes round from the top left; the indices in Flush split these into the triangles 0, 1, 2
    // and 0, 2, 3.
    glm::vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    for (glm::vec2 p : corners)
        _vertices.push_back({p, uvAt(p), color, p - centre, shape, rim});
}

// The radius is limited to half the shorter side: a box of 100 by 40 asked for 30 gets 20. Boxes
// pass the atlas texture so that they all share one batch key.
void UiRenderer::RoundedRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color, float rim) {
    glm::vec2 half = (max - min) * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    Quad(min, max, {0, 0}, {0, 0}, color, {half, radius, 1.0f}, _atlasTexture, rim);
}

void UiRenderer::Picture(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    Quad(min, max, uvMin, uvMax, color, {0, 0, 0, 0.0f}, _atlasTexture);
}

// The quad spans the label's full size, shadow included, at one texel a pixel.
void UiRenderer::TextQuad(const TextCache::Label& label, glm::vec2 min, glm::vec4 color) {
    Quad(min, min + glm::vec2(label.size), label.uvMin, label.uvMax, color, {0, 0, 0, 2.0f}, label.texture);
}

// Draws what has been queued and empties the queue. The caller sets the blending, the viewport and
// the uniforms beforehand.
void UiRenderer::Flush() {
    const size_t quads = _vertices.size() / 4;
    if (quads == 0)
        return;
    glBindVertexArray(_vao);
    // The index pattern is the same for any set of quads, so the buffer is rebuilt only when it
    // has to grow, and at least doubles then. Quad 1 gets 4, 5, 6, 4, 6, 7.
    if (quads > _indexCapacity) {
        _indexCapacity = std::max<size_t>(quads, _indexCapacity * 2);
        std::vector<uint32_t> indices;
        for (uint32_t q = 0; q < _indexCapacity; ++q)
            indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    // Copied batch by batch, so that each batch is one unbroken run of quads and needs a single
    // draw call.
    _ordered.clear();
    for (const UiBatcher::Batch& batch : _batcher.batches())
        for (uint32_t quad : batch.quads)
            _ordered.insert(_ordered.end(), _vertices.begin() + quad * 4, _vertices.begin() + quad * 4 + 4);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_ordered.size() * sizeof(Vertex)), _ordered.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // Counts the quads already drawn. A batch that follows 3 quads starts at index 18, which is
    // byte 72.
    size_t first = 0;
    for (const UiBatcher::Batch& batch : _batcher.batches()) {
        _programs[batch.look].Use();
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quads.size() * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * 6 * sizeof(uint32_t)));
        first += batch.quads.size();
        ++_drawCalls;
    }
    glBindVertexArray(0);
    // The batcher's quad numbers point into _vertices, so the two are emptied together.
    _vertices.clear();
    _batcher.Clear();
}

void UiRenderer::Draw(World& world, glm::ivec2 drawable, glm::vec2 window) {
    _drawCalls = 0;
    UISystem* ui = world.FindSystem<UISystem>();
    if (!ui || drawable.x <= 0 || drawable.y <= 0 || !(window.x > 0.0f && window.y > 0.0f)) {
        // The frame still counts when nothing can be drawn, so that unused labels go on ageing.
        _text.EndFrame();
        return;
    }
    _screen = glm::vec2(drawable);
    const glm::vec2 dpi = glm::vec2(drawable) / window; // drawable pixels per window pixel

    glViewport(0, 0, drawable.x, drawable.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Depth writes and blending are put back at the end of Draw; the depth test and culling stay
    // off.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage adds up. Half-transparent over
    // opaque gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75 and leave the
    // target partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to a program, so each one needs its own copy. Texture unit 0 is the one
    // Flush makes active.
    for (const GlProgram& program : _programs) {
        program.Use();
        glUniform2f(program.Uniform("uScreen"), _screen.x, _screen.y);
        glUniform1i(program.Uniform("uTexture"), 0);
    }
    // glUniform sets the program in use, so this relies on the text program being the last one the
    // loop visits.
    glUniform1f(_programs[kText].Uniform("uShadow"), kTextShadowAlpha);

    // The button held down under the pointer sinks onto its lip.
    const Input& input = world.input();
    // Looked up anew each frame, so a button rises again when the pointer slides off it while
    // still pressed.
    const Button* held = input.IsHeld(0) ? ui->ButtonAt(input.pointer()) : nullptr;

    ui->ForEachShown([&](GameObject& object) {
        const UIRect* rect = object.GetComponent<UIRect>();
        if (!rect)
            return;
        UIRect::Layout layout = rect->layout();
        ScreenRect screen = layout.screen();
        const float scale = layout.scale.y * dpi.y; // drawable pixels per reference pixel here
        // The button may sit on an ancestor, so a caption sinks together with the face it belongs
        // to. isButton tells the face itself from such children.
        const Button* button = object.GetComponentInParent<Button>();
        const bool isButton = button && &button->gameObject() == &object;
        const bool sunk = button && button == held;
        // y runs downwards: at a scale of 2 a held button moves 12 pixels down.
        glm::vec2 shift(0.0f, sunk ? kLip * scale : 0.0f);
        glm::vec2 min = screen.min * dpi + shift, max = screen.max * dpi + shift;

        if (const Image* image = object.GetComponent<Image>(); image && image->isActiveAndEnabled()) {
            ScreenRect filled = image->FilledRect(screen);
            glm::vec2 fmin = filled.min * dpi + shift, fmax = filled.max * dpi + shift;
            glm::vec4 color = sunk ? Darker(image->color, 0.85f) : image->color;
            const std::string& sprite = image->sprite;
            // A plain image is a plain rectangle, but a button's face has round corners.
            float radius = sprite.empty() && !isButton         ? 0.0f
                           : IsPill(sprite) || IsRound(sprite) ? (fmax.y - fmin.y) * 0.5f
                                                               : kCornerRadius * scale;
            if (IsRound(sprite)) {
                // A round face: the largest circle in the rect.
                glm::vec2 c = (fmin + fmax) * 0.5f;
                float r = std::min(fmax.x - fmin.x, fmax.y - fmin.y) * 0.5f;
                fmin = c - r;
                fmax = c + r;
                radius = r;
            }
            std::optional<SpriteAtlas::Region> picture = sprite.empty() ? std::nullopt : SpriteAtlas::Find(sprite);
            // The button is passed only for its own object, so that a picture or caption inside a
            // switch is not drawn as another switch.
            if (IsSwitch(isButton ? button : nullptr, sprite)) {
                radius = (fmax.y - fmin.y) * 0.5f;
                // The switch shows its state by its mirroring: mirrored is on, with the knob to the right.
                bool on = object.transform().lossyScale().x < 0.0f;
                // Off replaces the image's colour with grey but keeps its alpha.
                glm::vec4 track = on ? color : glm::vec4(0.42f, 0.44f, 0.48f, color.a);
                RoundedRect(fmin, fmax, radius, track);
                // The knob leaves a gap of 12% of the height on each side: a track 50 high has an
                // inset of 6 and a knob of 38.
                float h = fmax.y - fmin.y, inset = h * 0.12f;
                float knob = h - 2.0f * inset;
                glm::vec2 at(on ? fmax.x - inset - knob : fmin.x + inset, fmin.y + inset);
                // The knob's shadow goes first, 4% of the height lower, so that the knob covers
                // all but its bottom edge.
                RoundedRect(at + glm::vec2(0, h * 0.04f), at + glm::vec2(knob) + glm::vec2(0, h * 0.04f), knob * 0.5f,
                            glm::vec4(0, 0, 0, 0.25f * color.a));
                RoundedRect(at, at + glm::vec2(knob), knob * 0.5f, glm::vec4(1.0f, 1.0f, 1.0f, color.a));
            } else if (picture && sprite != "gear") {
                // A picture, cut from the left as the fill is.
                float fill = image->fillAmount();
                // The texture is cut by the same share as the rectangle, otherwise the picture
                // would be squeezed. With u from 0.2 to 0.6 and a fill of 0.5, the right edge is
                // at 0.4.
                glm::vec2 uvMax(picture->uvMin.x + (picture->uvMax.x - picture->uvMin.x) * fill, picture->uvMax.y);
                Picture(fmin, fmax, picture->uvMin, uvMax, color);
            } else {
                // A box over the play has a light rim round it.
                const float rim = sprite == "panel" ? kRim * scale : 0.0f;
                // A fainter face gets no lip, as the lip would show through it.
                if (isButton && color.a >= 0.6f) {
                    // The lip stays put; a held button has sunk onto it.
                    glm::vec2 lip(0.0f, sunk ? 0.0f : kLip * scale);
                    // At a scale of 2, a face at y 100 has its lip at 112; held, the face itself
                    // is at 112 and the lip gets no offset. The colour comes from the image, not
                    // from the darkened one, so the lip does not change when pressed.
                    RoundedRect(fmin + lip, fmax + lip, radius, glm::vec4(glm::vec3(image->color) * 0.55f, color.a));
                }
                // The rim is added outside the box, and the radius grows with it so that the inner
                // and outer corners share a centre: 16 with a rim of 2 becomes 18.
                RoundedRect(fmin - rim, fmax + rim, radius + rim, color, rim);
                if (sprite == "gear") {
                    // The settings face carries a faint gear behind its caption.
                    glm::vec2 c = (fmin + fmax) * 0.5f;
                    float r = std::min(fmax.x - fmin.x, fmax.y - fmin.y) * 0.36f;
                    Picture(c - r, c + r, picture->uvMin, picture->uvMax, glm::vec4(1.0f, 1.0f, 1.0f, 0.18f * color.a));
                }
            }
        }

        if (const RawImage* raw = object.GetComponent<RawImage>(); raw && raw->isActiveAndEnabled()) {
            std::optional<int> texture = TiledTextures::Find(raw->texture);
            // A name that Find does not know, or one with no uploaded texture, falls through to a
            // plain rectangle in the image's colour.
            if (texture && static_cast<size_t>(*texture) < _tiledTextures.size()) {
                // The texture repeats across the rect; its rows run from the top, as the rect's do.
                Quad(min, max, raw->textureOffset, raw->textureOffset + raw->textureScale, raw->color,
                     {0, 0, 0, static_cast<float>(kPicture)}, _tiledTextures[static_cast<size_t>(*texture)]);
            } else {
                RoundedRect(min, max, 0.0f, raw->color);
            }
        }

        if (const Text* text = object.GetComponent<Text>(); text && text->isActiveAndEnabled() && !text->text.empty()) {
            // Text is rendered at its final size in drawable pixels rather than stretched, which
            // keeps it sharp at any window scale.
            int pixels = static_cast<int>(std::lround(text->fontSize * scale));
            // The cache raises smaller sizes to 4, which would draw the text larger than its
            // layout asks, so it is left out.
            if (pixels >= 4) {
                // The shadow drops 2 reference pixels but at least one real one: a scale of 1.5
                // gives 3, and 0.3 gives 1.
                const int drop = static_cast<int>(std::lround(std::max(1.0f, 2.0f * scale)));
                if (const TextCache::Label* label = _text.Get(text->text, pixels, drop)) {
                    // Placed by the text itself; its shadow hangs below.
                    glm::vec2 size(label->size.x, label->size.y - drop);
                    glm::vec2 at;
                    switch (text->alignment) {
                    case TextAlignment::Left:
                        at.x = min.x;
                        break;
                    // Text wider than its rectangle sticks out equally on both sides: 140 pixels
                    // centred in 100 to 200 start at 80.
                    case TextAlignment::Center:
                        at.x = (min.x + max.x - size.x) * 0.5f;
                        break;
                    case TextAlignment::Right:
                        at.x = max.x - size.x;
                        break;
                    }
                    switch (text->verticalAlignment) {
                    case TextVerticalAlignment::Top:
                        at.y = min.y;
                        break;
                    case TextVerticalAlignment::Middle:
                        at.y = (min.y + max.y - size.y) * 0.5f;
                        break;
                    case TextVerticalAlignment::Bottom:
                        at.y = max.y - size.y;
                        break;
                    }
                    // On whole pixels each texel lands on one pixel; in between, linear filtering
                    // would blur the letters.
                    at = glm::round(at);
                    TextQuad(*label, at, sunk ? Darker(text->color, 0.85f) : text->color);
                }
            }
        }
    });
    // Has to run before blending is switched off. Text pages are reset only in EndFrame, so the
    // coordinates queued during this frame still point at their own labels here.
    Flush();
    _text.EndFrame();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

} // namespace lr
