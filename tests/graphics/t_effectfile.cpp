// The effect-file parser: what a well-formed file turns into, and that every
// malformed file is refused with the line of the fault.
#include <gtest/gtest.h>

#include "platform/d3dx9/d3dx_effectfile.h"

using namespace D3DX;

// Parses one text that uses every construct, then checks the result piece by piece: parameters in
// the order they were declared, textures and techniques looked up by name, and GLSL blocks by name
// together with the text line each one starts on.
TEST(EffectFile, ParsesDeclarationsBlocksAndTechniques)
{
    // Braces inside the line comment, inside the GLSL block's comments and in its nested scopes
    // must neither open nor close anything; only the brace that matches the block's opening one
    // ends it.
    const char* text =
        "// a comment { with a brace\n"
        "shared float4x4 Proj;\n"
        "float Size = 2.5;\n"
        "float4 Color = 1, 0.5, 0, -1; /* block\n comment */\n"
        "texture Diffuse filter=linear mip=point address=clamp;\n"
        "texture Plain;\n"
        "technique Two {\n"
        "  pass { vs=v fs=f blend=alpha ztest=off zwrite=off cull=none }\n"
        "  pass { vs=v fs=f blend=add cull=cw }\n"
        "}\n"
        "glsl v { void main() { if (true) { } /* } */ // }\n"
        "  gl_Position = vec4(0); } }\n"
        "glsl f { void main() { o_Color = vec4(1); } }\n";
    sEffectFile fx;
    std::string error;
    ASSERT_TRUE(ParseEffectFile(text, fx, error)) << error;

    // There are three parameters, because the two texture declarations are kept apart from these.
    ASSERT_EQ(fx.params.size(), 3u);
    EXPECT_TRUE(fx.params[0].shared);
    EXPECT_EQ(fx.params[0].type, PARAM_FLOAT4X4);
    EXPECT_FLOAT_EQ(fx.params[1].init[0], 2.5f);
    EXPECT_FALSE(fx.params[1].shared);
    EXPECT_EQ(fx.params[2].type, PARAM_FLOAT4);
    EXPECT_FLOAT_EQ(fx.params[2].init[1], 0.5f);
    // The four comma-separated values fill init in order, and a leading minus is read as part of
    // the value.
    EXPECT_FLOAT_EQ(fx.params[2].init[3], -1.0f);

    const sEffectTexture* d = fx.FindTexture("Diffuse");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->filter, FILTER_LINEAR);
    EXPECT_EQ(d->mip, FILTER_POINT);
    EXPECT_EQ(d->address, ADDRESS_CLAMP);
    // A texture with no settings gets point filtering, no mip filtering and wrap addressing.
    const sEffectTexture* p = fx.FindTexture("Plain");
    EXPECT_EQ(p->filter, FILTER_POINT);
    EXPECT_EQ(p->mip, FILTER_NONE);
    EXPECT_EQ(p->address, ADDRESS_WRAP);

    const sEffectTechnique* t = fx.FindTechnique("Two");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->passes.size(), 2u);
    EXPECT_EQ(t->passes[0].blend, BLEND_ALPHA);
    EXPECT_FALSE(t->passes[0].ztest);
    EXPECT_FALSE(t->passes[0].zwrite);
    EXPECT_EQ(t->passes[0].cull, CULL_NONE);
    EXPECT_EQ(t->passes[1].blend, BLEND_ADD);
    // ztest and zwrite are on unless the pass turns them off.
    EXPECT_TRUE(t->passes[1].ztest);
    EXPECT_TRUE(t->passes[1].zwrite);
    EXPECT_EQ(t->passes[1].cull, CULL_CW);

    ASSERT_EQ(fx.blocks.count("v"), 1u);
    EXPECT_EQ(fx.blocks["v"].line, 12);
    EXPECT_NE(fx.blocks["v"].code.find("gl_Position = vec4(0);"), std::string::npos);
    // The code is exactly what lies between the outer braces, with its leading and trailing spaces
    // kept.
    EXPECT_EQ(fx.blocks["f"].code, " void main() { o_Color = vec4(1); } ");
    EXPECT_EQ(fx.FindTechnique("Missing"), nullptr);
}

TEST(EffectFile, RefusesMalformedFilesWithTheLine)
{
    // Each error is matched as a substring, so only the part a case gives has to appear.
    struct sCase { const char* text; const char* error; };
    const sCase cases[] = {
        {"float4 A;\nfloat B", "line 2: expected ';'"},
        {"float4 A = 1, 2, 3, 4, 5;", "line 1: too many values"},
        {"float A = x;", "line 1: bad value 'x'"},
        {"float4 A;\nfloat A;", "line 2: 'A' declared twice"},
        {"float A;\ntexture A;", "line 2: 'A' declared twice"},
        {"int A;", "line 1: unknown statement 'int'"},
        {"shared texture T;", "line 1: 'shared' must be followed"},
        {"texture T filter=cubic;", "line 1: bad texture setting 'filter=cubic'"},
        {"texture T filter=linear", "line 1: expected '='"},
        {"glsl v { void main() { }", "GLSL block not closed"},
        {"glsl v { /* } ", "comment not closed"},
        {"/* never closed", "comment not closed"},
        {"glsl v { }\nglsl v { }", "line 2: GLSL block 'v' defined twice"},
        {"glsl v { }\ntechnique T { }", "line 2: technique T has no pass"},
        {"glsl v { }\ntechnique T { pass { vs=v } }", "a pass needs both"},
        {"glsl v { }\ntechnique T { pass { vs=v fs=v blend=mul } }", "bad pass setting 'blend=mul'"},
        {"glsl v { }\ntechnique T { pass { vs=v fs=v ztest=yes } }", "bad pass setting 'ztest=yes'"},
        {"glsl v { }\ntechnique T { pass { vs=v fs=w } }", "line 2: technique T names unknown GLSL block 'w'"},
        {"glsl v { }\ntechnique T { pass { vs=v fs=v } }\ntechnique T { pass { vs=v fs=v } }",
         "line 3: technique 'T' defined twice"},
        {"technique T { pass { vs=v fs=v }", "expected 'pass' or '}'"},
        {"float4x4 #M;", "unexpected character '#'"},
        {"float 9M;", "bad parameter name '9M'"},
    };
    // Each case gets a fresh file and error string, so nothing from an earlier case carries over.
    for (const sCase& c : cases) {
        sEffectFile fx;
        std::string error;
        EXPECT_FALSE(ParseEffectFile(c.text, fx, error)) << c.text;
        // When the match fails, the message shows the text and the whole error it produced.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}
