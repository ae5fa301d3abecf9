#pragma once

namespace lr {

// The renderer's GLSL ES 3.00 sources, the same on desktop GL ES and on phones.
struct Shaders {
    // Lit meshes: per-vertex position, normal and colour; per-instance model matrix, normal matrix and tint. One
    // sun, a sky/ground ambient, distance fog, and an optional rim that makes a translucent shell read as a
    // bubble. Lit and fogged per vertex, which keeps a software renderer's per-pixel work to a copy.
    static const char* const kMeshVertex;
    static const char* const kMeshFragment;
    // Paint over a surface (the road's lines): kMeshVertex with the paint's edges passed on, and a fragment
    // shader that fades the paint out over about a pixel at its edges, for blending over what lies beneath.
    static const char* const kPaintVertex;
    static const char* const kPaintFragment;
    // Surfaces with a material of their own: the mesh attributes and instances of kMeshVertex, lit the same way,
    // with a tiled texture mapped by the mesh's own x and z (scaled by uTextureScale, moved by uTextureOffset).
    // Water (uWater 1) blends two layers of its texture that flow along its height at uFlowSpeed per second of
    // uTime, for moving ripples.
    static const char* const kSurfaceVertex;
    static const char* const kSurfaceFragment;
    // The sky behind everything: a gradient over the view ray's height, fading into the fog at the horizon,
    // worked out at the corners of a grid over the screen.
    static const char* const kSkyVertex;
    static const char* const kSkyFragment;
    // Sprites and particles: world-space quads with a picture from the atlas, a tint and the fog.
    static const char* const kSpriteVertex;
    static const char* const kSpriteFragment;
    // The UI: window-space quads that are a picture, a rounded rectangle drawn from its distance field (a panel,
    // with or without a light rim), or text with its shadow; one vertex shader, a fragment shader for each.
    static const char* const kUiVertex;
    static const char* const kUiPictureFragment;
    static const char* const kUiPanelFragment;
    static const char* const kUiTextFragment;
};

} // namespace lr
