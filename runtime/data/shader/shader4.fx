// Shader 4: everything drawn in screen units - gauges, menus, the pointer,
// text - from the shared vertex buffers.
//
// Techniques "Gui" + [Tex] + [Color] + [Alpha] + [NoDepth], as the vertex
// objects name them from their format and flags:
//   Gui, GuiNoDepth, GuiAlpha...   format 0 (position): the constant line colour
//   GuiColor...                    format 1 (position, colour)
//   GuiTex...                      formats 2 and 4 (position, [normal,] uv)
//   GuiTexColor...                 format 3 (position, colour, uv)
// Alpha blends with the texel/vertex alpha; NoDepth draws over everything.
// "Text" draws font pages tinted with Color, whose components arrive in
// B, G, R, A order (the bytes of a D3DCOLOR).

shared float4x4 Proj;
float4 Color = 1, 1, 1, 1;
texture Diffuse filter=linear mip=none address=clamp;

glsl vs_p {
void main()
{
    gl_Position = d3dClip(Proj * vec4(a_Position, 1.0));
}
}

glsl vs_color {
out vec4 v_Color;
void main()
{
    gl_Position = d3dClip(Proj * vec4(a_Position, 1.0));
    v_Color = a_Color;
}
}

glsl vs_tex {
out vec2 v_Uv;
void main()
{
    gl_Position = d3dClip(Proj * vec4(a_Position, 1.0));
    v_Uv = a_TexCoord0;
}
}

glsl vs_texcolor {
out vec4 v_Color;
out vec2 v_Uv;
void main()
{
    gl_Position = d3dClip(Proj * vec4(a_Position, 1.0));
    v_Color = a_Color;
    v_Uv = a_TexCoord0;
}
}

// Position-only geometry (the attitude sphere's lines) has no colour of its
// own: a pale HUD blue.
glsl fs_const {
void main()
{
    o_Color = vec4(0.55, 0.8, 1.0, 1.0);
}
}

glsl fs_color {
in vec4 v_Color;
void main()
{
    o_Color = v_Color;
}
}

glsl fs_tex {
in vec2 v_Uv;
void main()
{
    o_Color = texture(Diffuse, v_Uv);
}
}

glsl fs_texcolor {
in vec4 v_Color;
in vec2 v_Uv;
void main()
{
    o_Color = texture(Diffuse, v_Uv) * v_Color;
}
}

glsl fs_text {
in vec2 v_Uv;
void main()
{
    o_Color = texture(Diffuse, v_Uv) * Color.zyxw;
}
}

technique Gui                     { pass { vs=vs_p fs=fs_const blend=off ztest=on zwrite=on cull=none } }
technique GuiNoDepth              { pass { vs=vs_p fs=fs_const blend=off ztest=off zwrite=on cull=none } }
technique GuiAlpha                { pass { vs=vs_p fs=fs_const blend=alpha ztest=on zwrite=on cull=none } }
technique GuiAlphaNoDepth         { pass { vs=vs_p fs=fs_const blend=alpha ztest=off zwrite=on cull=none } }
technique GuiColor                { pass { vs=vs_color fs=fs_color blend=off ztest=on zwrite=on cull=none } }
technique GuiColorNoDepth         { pass { vs=vs_color fs=fs_color blend=off ztest=off zwrite=on cull=none } }
technique GuiColorAlpha           { pass { vs=vs_color fs=fs_color blend=alpha ztest=on zwrite=on cull=none } }
technique GuiColorAlphaNoDepth    { pass { vs=vs_color fs=fs_color blend=alpha ztest=off zwrite=on cull=none } }
technique GuiTex                  { pass { vs=vs_tex fs=fs_tex blend=off ztest=on zwrite=on cull=none } }
technique GuiTexNoDepth           { pass { vs=vs_tex fs=fs_tex blend=off ztest=off zwrite=on cull=none } }
technique GuiTexAlpha             { pass { vs=vs_tex fs=fs_tex blend=alpha ztest=on zwrite=on cull=none } }
technique GuiTexAlphaNoDepth      { pass { vs=vs_tex fs=fs_tex blend=alpha ztest=off zwrite=on cull=none } }
technique GuiTexColor             { pass { vs=vs_texcolor fs=fs_texcolor blend=off ztest=on zwrite=on cull=none } }
technique GuiTexColorNoDepth      { pass { vs=vs_texcolor fs=fs_texcolor blend=off ztest=off zwrite=on cull=none } }
technique GuiTexColorAlpha        { pass { vs=vs_texcolor fs=fs_texcolor blend=alpha ztest=on zwrite=on cull=none } }
technique GuiTexColorAlphaNoDepth { pass { vs=vs_texcolor fs=fs_texcolor blend=alpha ztest=off zwrite=on cull=none } }
technique Text                    { pass { vs=vs_tex fs=fs_text blend=alpha ztest=off zwrite=off cull=none } }
