// Shader 7: the planets and their generated textures.
//   PlanetShader        one cube face of a planet, pushed onto the sphere and
//                       scaled by Planetsize; format 5 vertices. Diffuse is
//                       the face's height field, Weather its weather map,
//                       both grey 0..1; NoiseMap the planet's colour lookup
//                       (row = weather, column = height); Normal the face's
//                       normal map (red the x slope, green the y slope, blue
//                       the z part, each around 128).
//   EarthWeatherShader  the weather map of an earth-like planet: latitude
//   GasWeatherShader    (PolarMap, 1 at the equator, 0 at the poles) mixed
//                       with low-frequency noise (Weather), written grey so
//                       the generator can read it from the blue channel. The
//                       earth mix frays the ice caps; the gas mix draws bands.
// The model draw sets ModelViewProj, ModelViewIT (the world matrix without
// its translation), LightVec and EyeVec.

shared float4x4 Proj;
float4x4 ModelViewProj;
float4x4 ModelViewIT;
float4 LightVec;
float4 EyeVec;
float Planetsize = 1;
float Specular_Power = 30;
float4 Diffuse_Material = 1, 1, 1, 1;
float4 Specular_Material = 0.8, 0.8, 0.8, 0.8;
texture Diffuse filter=linear mip=none address=clamp;
texture Weather filter=linear mip=none address=clamp;
texture Normal filter=linear mip=linear address=clamp;
texture NoiseMap filter=linear mip=none address=clamp;
texture PolarMap filter=point mip=none address=clamp;

glsl vs_planet {
out vec3 v_Normal;
out vec3 v_Tangent;
out vec3 v_Binormal;
out vec3 v_View;
out vec2 v_Uv;
void main()
{
    vec3 p = a_Position * Planetsize;
    gl_Position = d3dClip(ModelViewProj * vec4(p, 1.0));
    v_Normal = (ModelViewIT * vec4(a_Normal, 0.0)).xyz;
    v_Tangent = (ModelViewIT * vec4(a_Tangent, 0.0)).xyz;
    v_Binormal = (ModelViewIT * vec4(a_Binormal, 0.0)).xyz;
    v_View = EyeVec.xyz - (ModelViewIT * vec4(p, 1.0)).xyz;
    v_Uv = a_TexCoord0;
}
}

glsl fs_planet {
in vec3 v_Normal;
in vec3 v_Tangent;
in vec3 v_Binormal;
in vec3 v_View;
in vec2 v_Uv;
// A zero vector (no light set yet) stays zero instead of turning into NaN.
vec3 SafeNormalize(vec3 v)
{
    float l = dot(v, v);
    return l > 1e-12 ? v * inversesqrt(l) : vec3(0.0);
}
void main()
{
    float height = texture(Diffuse, v_Uv).b;
    float weather = texture(Weather, v_Uv).b;
    // Texel centres of the 256 x 256 lookup, as the generator indexes it.
    vec4 surface = texture(NoiseMap, (vec2(height, weather) * 255.0 + 0.5) / 256.0);

    vec4 bump = texture(Normal, v_Uv);
    vec3 slope = (bump.rgb * 255.0 - 128.0) / 127.0;
    vec3 n0 = SafeNormalize(v_Normal);
    vec3 n = SafeNormalize(SafeNormalize(v_Tangent) * slope.r + SafeNormalize(v_Binormal) * slope.g + n0 * slope.b);
    vec3 l = SafeNormalize(LightVec.xyz);

    // The bumps never light the night side: the sphere's own normal decides
    // where the day ends.
    float day = smoothstep(-0.05, 0.15, dot(n0, l));
    float diffuse = max(dot(n, l), 0.0) * day;
    vec3 h = SafeNormalize(l + SafeNormalize(v_View));
    // Low colour alpha (water, ice) shines, land much less.
    float shine = (1.0 - surface.a) * bump.a;
    float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), Specular_Power) * shine : 0.0;
    vec3 lit = surface.rgb * Diffuse_Material.rgb * (0.04 + diffuse);
    o_Color = vec4(lit + Specular_Material.rgb * specular, 1.0);
}
}

glsl vs_weather {
out vec2 v_Uv;
void main()
{
    gl_Position = d3dClip(Proj * vec4(a_Position, 1.0));
    v_Uv = a_TexCoord0;
}
}

glsl fs_earthweather {
in vec2 v_Uv;
void main()
{
    float noise = texture(Weather, v_Uv).b;
    float latitude = texture(PolarMap, v_Uv).r;
    float w = clamp(latitude + (noise - 0.5) * 1.2, 0.0, 1.0);
    o_Color = vec4(w, w, w, 1.0);
}
}

glsl fs_gasweather {
in vec2 v_Uv;
void main()
{
    float noise = texture(Weather, v_Uv).b;
    float latitude = texture(PolarMap, v_Uv).r;
    float w = clamp(latitude + 0.12 * sin(latitude * 40.0 + (noise - 0.5) * 10.0), 0.0, 1.0);
    o_Color = vec4(w, w, w, 1.0);
}
}

technique PlanetShader       { pass { vs=vs_planet fs=fs_planet blend=off ztest=on zwrite=off cull=ccw } }
technique EarthWeatherShader { pass { vs=vs_weather fs=fs_earthweather blend=off ztest=off zwrite=off cull=none } }
technique GasWeatherShader   { pass { vs=vs_weather fs=fs_gasweather blend=off ztest=off zwrite=off cull=none } }
