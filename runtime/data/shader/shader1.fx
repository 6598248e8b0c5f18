// Shader 1: the models loaded from .kmf files. Their materials name it:
//   ModelShader  ships, the station, turrets and missiles: the Diffuse
//                texture lit by one directional light (LightVec, towards the
//                light) with a Blinn specular highlight; format 5 vertices.
//   SunShader    the light-source object of the sky: three texture layers,
//                each moved by its own transform (translation in row 3),
//                added together and added onto the sky, unlit.
// Every model draw sets ModelViewProj, ModelViewIT (the world matrix without
// its translation), LightVec and EyeVec (the eye relative to the model's
// position, not rotated).

float4x4 ModelViewProj;
float4x4 ModelViewIT;
float4 LightVec;
float4 EyeVec;
float Specular_Power = 24;
float4 Diffuse_Material = 1, 1, 1, 1;
float4 Specular_Material = 0.35, 0.35, 0.35, 1;
float4 Ambient_Material = 0.3, 0.3, 0.3, 1;
float4x4 Tex0Transform = 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1;
float4x4 Tex1Transform = 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1;
float4x4 Tex2Transform = 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1;
texture Diffuse filter=linear mip=linear address=wrap;
texture Layer0 filter=linear mip=linear address=wrap;
texture Layer1 filter=linear mip=linear address=wrap;
texture Layer2 filter=linear mip=linear address=wrap;

glsl vs_model {
out vec3 v_Normal;
out vec3 v_View;
out vec2 v_Uv;
void main()
{
    gl_Position = d3dClip(ModelViewProj * vec4(a_Position, 1.0));
    // ModelViewIT has no translation: this is the vertex relative to the
    // model's position, in world axes, the frame EyeVec is given in.
    vec3 p = (ModelViewIT * vec4(a_Position, 1.0)).xyz;
    v_Normal = (ModelViewIT * vec4(a_Normal, 0.0)).xyz;
    v_View = EyeVec.xyz - p;
    v_Uv = a_TexCoord0;
}
}

glsl fs_model {
in vec3 v_Normal;
in vec3 v_View;
in vec2 v_Uv;
// A zero vector (no light set yet, the eye on the surface) stays zero
// instead of turning into NaN.
vec3 SafeNormalize(vec3 v)
{
    float l = dot(v, v);
    return l > 1e-12 ? v * inversesqrt(l) : vec3(0.0);
}
void main()
{
    vec3 n = SafeNormalize(v_Normal);
    vec3 l = SafeNormalize(LightVec.xyz);
    float diffuse = max(dot(n, l), 0.0);
    vec3 h = SafeNormalize(l + SafeNormalize(v_View));
    float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), Specular_Power) : 0.0;
    vec4 texel = texture(Diffuse, v_Uv);
    vec3 lit = texel.rgb * Diffuse_Material.rgb * (Ambient_Material.rgb + vec3(diffuse));
    o_Color = vec4(lit + Specular_Material.rgb * specular, texel.a * Diffuse_Material.a);
}
}

glsl vs_sun {
out vec2 v_Uv0;
out vec2 v_Uv1;
out vec2 v_Uv2;
void main()
{
    gl_Position = d3dClip(ModelViewProj * vec4(a_Position, 1.0));
    vec4 uv = vec4(a_TexCoord0, 0.0, 1.0);
    v_Uv0 = (Tex0Transform * uv).xy;
    v_Uv1 = (Tex1Transform * uv).xy;
    v_Uv2 = (Tex2Transform * uv).xy;
}
}

glsl fs_sun {
in vec2 v_Uv0;
in vec2 v_Uv1;
in vec2 v_Uv2;
void main()
{
    vec3 c = texture(Layer0, v_Uv0).rgb + texture(Layer1, v_Uv1).rgb + texture(Layer2, v_Uv2).rgb;
    o_Color = vec4(c * Diffuse_Material.rgb, 1.0);
}
}

technique ModelShader { pass { vs=vs_model fs=fs_model blend=off ztest=on zwrite=on cull=ccw } }
technique SunShader   { pass { vs=vs_sun fs=fs_sun blend=add ztest=on zwrite=off cull=none } }
