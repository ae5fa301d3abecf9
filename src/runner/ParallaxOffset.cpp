/*
 * Advances a texture offset with the level's speed and writes it to the renderer, or to the raw
 * image when scene start found no renderer. With neither, a frame does nothing.
 */
#include "runner/ParallaxOffset.h"

#include "platform/core/World.h"
#include "platform/framework/LevelManager.h"
#include "platform/media/Renderer.h"
#include "platform/ui/RawImage.h"

namespace lr::Runner {

Ref<ParallaxOffset> ParallaxOffset::CurrentParallaxOffset;

void ParallaxOffset::OnSceneStart() {
    CurrentParallaxOffset = this;
    _renderer = gameObject().GetComponent<Renderer>();
    if (!_renderer)
        _rawImage = gameObject().GetComponent<RawImage>();
}

void ParallaxOffset::OnFrame() {
    Renderer* renderer = _renderer.get();
    RawImage* rawImage = _rawImage.get();
    if (!renderer && !rawImage)
        return;
    float rate = Speed / 300.0f;
    if (const LevelManager* level = world().Singleton<LevelManager>())
        rate *= level->Speed;
    _newOffset.y = yOffset;
    float p = _position + rate * world().clock().deltaTime();
    // Subtracting, not zeroing, keeps the overshoot: 0.98 plus a step of 0.05 becomes 0.03, which
    // looks the same on a repeating texture.
    if (p > 1.0f)
        p -= 1.0f;
    _newOffset.x = p;
    _position = p;
    if (renderer)
        renderer->textureOffset = _newOffset;
    if (rawImage)
        rawImage->textureOffset = _newOffset;
}

} // namespace lr::Runner
