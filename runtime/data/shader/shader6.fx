// Shader 6: one octave of improved Perlin noise, added into the target.
//
// The mesh is laid out in the target by its texture coordinates (Proj maps
// 0..1 onto the whole target); the noise is evaluated where ModelPosition
// places each vertex, times freqency. The permutation arrives folded into
// permTexture2d (texel (X, Y): AA, AB, BA, BB of the reference algorithm in
// red, green, blue, alpha, without the Z step) and the gradients into
// permGradTexture (texel i: the gradient of hash i, signed).
//
// Each octave writes amplitude x (noise / 2 + 1/2), so that it is never
// negative, and blending adds it to what the earlier octaves left; the
// amplitudes add up to 1, so the sum stays within 0..1.

shared float4x4 Proj;
float4x4 ModelPosition;
float freqency = 1;
float amplitude = 1;
texture permTexture2d filter=point mip=none address=wrap;
texture permGradTexture filter=point mip=none address=wrap;

glsl vs_noise {
out vec3 v_Position;
void main()
{
    gl_Position = d3dClip(Proj * vec4(a_TexCoord0, 0.5, 1.0));
    v_Position = (ModelPosition * vec4(a_Position, 1.0)).xyz * freqency;
}
}

glsl fs_noise {
in vec3 v_Position;

vec3 Fade(vec3 t)
{
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

// AA, AB, BA, BB of column x, row y, as whole numbers 0..255.
vec4 Hashes(vec2 xy)
{
    return floor(texture(permTexture2d, (xy + 0.5) / 256.0) * 255.0 + 0.5);
}

float Grad(float hash, vec3 p)
{
    vec3 g = texture(permGradTexture, vec2((mod(hash, 256.0) + 0.5) / 256.0, 0.5)).xyz;
    return dot(g, p);
}

float Noise(vec3 p)
{
    vec3 cell = floor(p);
    vec3 P = mod(cell, 256.0);
    p -= cell;
    vec3 f = Fade(p);
    vec4 h = Hashes(P.xy) + P.z;
    float x0 = mix(mix(Grad(h.x, p), Grad(h.z, p + vec3(-1.0, 0.0, 0.0)), f.x),
                   mix(Grad(h.y, p + vec3(0.0, -1.0, 0.0)), Grad(h.w, p + vec3(-1.0, -1.0, 0.0)), f.x), f.y);
    float x1 = mix(mix(Grad(h.x + 1.0, p + vec3(0.0, 0.0, -1.0)), Grad(h.z + 1.0, p + vec3(-1.0, 0.0, -1.0)), f.x),
                   mix(Grad(h.y + 1.0, p + vec3(0.0, -1.0, -1.0)), Grad(h.w + 1.0, p + vec3(-1.0, -1.0, -1.0)), f.x),
                   f.y);
    return mix(x0, x1, f.z);
}

void main()
{
    float v = amplitude * clamp(Noise(v_Position) * 0.5 + 0.5, 0.0, 1.0);
    o_Color = vec4(v, v, v, 1.0);
}
}

technique Noise3d { pass { vs=vs_noise fs=fs_noise blend=add ztest=off zwrite=off cull=none } }
