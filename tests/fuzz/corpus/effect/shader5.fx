// Shader 5: particles. The particle systems write their quads already in
// view space (they face the camera), so only the projection is applied.
// Each particle is the soft round sprite of Diffuse tinted with its vertex
// colour; the alpha fades it out. Blending adds, so that overlapping
// particles glow brighter, and the depth buffer is read but not written:
// particles never hide one another.

shared float4x4 Proj;
texture Diffuse filter=linear mip=none address=clamp;

glsl vs_particle {
out vec4 v_Color;
out vec2 v_Uv;
void main()
{
    gl_Position = d3dClip(Proj * vec4(a_Position, 1.0));
    v_Color = a_Color;
    v_Uv = a_TexCoord0;
}
}

glsl fs_particle {
in vec4 v_Color;
in vec2 v_Uv;
void main()
{
    o_Color = texture(Diffuse, v_Uv) * v_Color;
}
}

technique Partical { pass { vs=vs_particle fs=fs_particle blend=add ztest=on zwrite=off cull=none } }
