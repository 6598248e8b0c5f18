// Shader 3: the sky. The cube around the camera is drawn first, textured
// with the star field, and neither tests nor writes depth: everything drawn
// after it lies in front.

float4x4 ModelViewProj;
texture Diffuse filter=linear mip=none address=clamp;

glsl vs_sky {
out vec2 v_Uv;
void main()
{
    gl_Position = d3dClip(ModelViewProj * vec4(a_Position, 1.0));
    v_Uv = a_TexCoord0;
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
