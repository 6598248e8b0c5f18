// Shader 3: the sky. The cube around the camera is drawn first, textured
// with the star field, and neither tests nor writes depth: everything drawn
// after it lies in front. The star field's texture coordinate passes
// through the three texture transforms in turn (translation in row 3), the
// names the sun's layers move by; each is the identity until it is set.

float4x4 ModelViewProj;
float4x4 Tex0Transform = 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1;
float4x4 Tex1Transform = 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1;
float4x4 Tex2Transform = 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1;
texture Diffuse filter=linear mip=none address=clamp;

glsl vs_sky {
out vec2 v_Uv;
void main()
{
    gl_Position = d3dClip(ModelViewProj * vec4(a_Position, 1.0));
    v_Uv = (Tex2Transform * (Tex1Transform * (Tex0Transform * vec4(a_TexCoord0, 0.0, 1.0)))).xy;
}
}

glsl fs_sky {
in vec2 v_Uv;
void main()
{
    o_Color = vec4(texture(Diffuse, v_Uv).rgb, 1.0);
}
}

technique SkyboxShader { pass { vs=vs_sky fs=fs_sky blend=off ztest=off zwrite=off cull=none } }
