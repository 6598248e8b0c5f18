/*
 * Parses effect-file text into an sEffectFile. cScanner splits the text into words, the
 * one-character tokens ; { } = , and raw GLSL block bodies, and tracks the current line; cParser
 * reads one statement at a time and appends each parameter, texture, block and technique to the
 * output as soon as it is read. The first failure stops parsing, and its message and line are kept
 * in the parser; a scanner error takes precedence over the parser's own message. Pass references
 * to GLSL blocks are resolved only after the whole text is read. The Find methods do linear
 * searches by name and return pointers into the output's vectors.
 */
#include "platform/d3dx9/d3dx_effectfile.h"

#include <cctype>
#include <cstdlib>
#include <set>

namespace D3DX {

// Linear search that returns the first parameter with this name, or nullptr; the pointer points
// into params and is invalidated if params reallocates.
const sEffectParam* sEffectFile::FindParam(const std::string& name) const
{
    for (const sEffectParam& p : params)
        if (p.name == name)
            return &p;
    return nullptr;
}

const sEffectTexture* sEffectFile::FindTexture(const std::string& name) const
{
    for (const sEffectTexture& t : textures)
        if (t.name == name)
            return &t;
    return nullptr;
}

const sEffectTechnique* sEffectFile::FindTechnique(const std::string& name) const
{
    for (const sEffectTechnique& t : techniques)
        if (t.name == name)
            return &t;
    return nullptr;
}

// Number of entries of sEffectParam::init that a value of this type fills; Param uses it as the
// cap on initial values. A value outside the enum gives 0.
unsigned ParamFloats(eParamType type)
{
    switch (type) {
    case PARAM_FLOAT: return 1;
    case PARAM_FLOAT4: return 4;
    case PARAM_FLOAT4X4: return 16;
    }
    return 0;
}

namespace {

// A small hand-written scanner: words, the punctuation ; { } = , and the raw
// text of GLSL blocks. Every read is bounded by the text's size.
class cScanner
{
public:
    // Keeps a reference to text, so the string must outlive the scanner; cParser's scan_ refers to
    // the text passed to ParseEffectFile.
    explicit cScanner(const std::string& text) : text_(text) {}

    int Line() const { return line_; }
    // Skips whitespace and comments first, so text that ends in a comment counts as at the end; an
    // unclosed block comment sets error_ and also moves pos_ to the end.
    bool AtEnd() { SkipSpace(); return pos_ >= text_.size(); }

    // Next token, or "" at the end of the text (or after a lexical error,
    // which sets error_).
    std::string Next()
    {
        SkipSpace();
        if (pos_ >= text_.size())
            return std::string();
        char c = text_[pos_];
        // Each of these characters is a token on its own, even when no space separates it, so in
        // 'x=1;' the tokens are 'x', '=', '1' and ';'.
        if (c == ';' || c == '{' || c == '}' || c == '=' || c == ',') {
            ++pos_;
            return std::string(1, c);
        }
        size_t start = pos_;
        // Words run through letters, digits and _ . - +, so '1.5', '-2' and 'fs_tex' are each one
        // token; IsIdentifier and ParseNumber later tell names and numbers apart.
        while (pos_ < text_.size() && IsWordChar(text_[pos_]))
            ++pos_;
        // This character is neither punctuation nor a word character. Jumping to the end makes
        // every later Next return "", so the parse stops, and Fail picks up error_.
        if (pos_ == start) {
            error_ = std::string("unexpected character '") + c + "'";
            pos_ = text_.size();
            return std::string();
        }
        return text_.substr(start, pos_ - start);
    }

    // Restores pos_ and line_ after reading one token; error_ is not restored.
    std::string Peek()
    {
        size_t pos = pos_;
        int line = line_;
        std::string t = Next();
        pos_ = pos;
        line_ = line;
        return t;
    }

    // After an opening brace: the text up to the matching closing brace,
    // which is consumed. Braces inside comments do not count.
    bool RawBlock(sEffectBlock& block)
    {
        // The line of the character right after the '{', which StageSource passes to the GLSL
        // compiler through #line.
        block.line = line_;
        int depth = 1;
        size_t start = pos_;
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '\n') {
                ++line_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                // A // comment runs up to its newline; the continue leaves that newline for the
                // next round, so line_ still counts it.
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
                continue;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                // A '}' inside the comment never reaches the depth count below, and an unclosed
                // comment has already set error_.
                if (!SkipBlockComment())
                    return false;
                continue;
            } else if (c == '{') {
                ++depth;
            } else if (c == '}') {
                if (--depth == 0) {
                    // code excludes both braces: for 'glsl a { x; }' it is ' x; '.
                    block.code = text_.substr(start, pos_ - start);
                    ++pos_;
                    return true;
                }
            }
            ++pos_;
        }
        error_ = "GLSL block not closed";
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    static bool IsWordChar(char c)
    {
        // Includes '.', '-' and '+' so that signed and decimal numbers scan as one word.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-' ||
               c == '+';
    }

    // pos_ at "/*": skips to after "*/"; false when the comment never ends.
    bool SkipBlockComment()
    {
        pos_ += 2;
        while (pos_ + 1 < text_.size() && !(text_[pos_] == '*' && text_[pos_ + 1] == '/')) {
            if (text_[pos_] == '\n')
                ++line_;
            ++pos_;
        }
        if (pos_ + 1 >= text_.size()) {
            error_ = "comment not closed";
            pos_ = text_.size();
            return false;
        }
        pos_ += 2;
        return true;
    }

    void SkipSpace()
    {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                // The newline is left for the next round so that line_ counts it.
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                // On an unclosed comment pos_ is already at the end, so returning here ends the
                // scan.
                if (!SkipBlockComment())
                    return;
            } else {
                return;
            }
        }
    }

    const std::string& text_;
    size_t pos_ = 0;
    int line_ = 1;
    std::string error_;
};

// A letter or underscore followed by letters, digits or underscores. Rejects "" (the token at the
// end of the text), every punctuation token, and scanner words that contain '.', '-' or '+'.
bool IsIdentifier(const std::string& s)
{
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// Accepts the token only when strtof consumes all of it: '1.5' and '-2' pass, while '1.5x' and ''
// fail; strtof also reads forms such as 'inf'.
bool ParseNumber(const std::string& s, float& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

class cParser
{
public:
    cParser(const std::string& text, sEffectFile& out) : scan_(text), out_(out) {}

    // Parses statements until the text ends or one fails. A lexical error makes Next return "", so
    // Statement fails on an unknown statement, and Fail then records the scanner's message
    // instead.
    bool Run(std::string& error)
    {
        bool ok = true;
        while (ok && !scan_.AtEnd())
            ok = Statement();
        // A lexical error met while skipping past the last statement, such as an unclosed trailing
        // comment, makes AtEnd true without failing any Statement, so it is checked here.
        if (ok && !scan_.Error().empty())
            ok = Fail(scan_.Error());
        if (ok)
            ok = CheckReferences();
        if (!ok) {
            const std::string& what = error_.empty() ? scan_.Error() : error_;
            error = "line " + std::to_string(errorline_ ? errorline_ : scan_.Line()) + ": " + what;
        }
        return ok;
    }

private:
    // Only the first failure is kept, so callers further out that Fail again do not replace the
    // innermost message. It always returns false, so callers can write return Fail(...).
    bool Fail(const std::string& what)
    {
        if (error_.empty()) {
            error_ = scan_.Error().empty() ? what : scan_.Error();
            errorline_ = scan_.Line();
        }
        return false;
    }

    bool Expect(const char* token)
    {
        std::string t = scan_.Next();
        if (t != token)
            return Fail(std::string("expected '") + token + "' but found '" + t + "'");
        return true;
    }

    bool Name(std::string& name, const char* what)
    {
        name = scan_.Next();
        if (!IsIdentifier(name))
            return Fail(std::string("bad ") + what + " name '" + name + "'");
        return true;
    }

    // Parameter and texture names become GLSL uniforms, so they share one
    // name space.
    bool NewUniformName(const std::string& name)
    {
        // insert reports false for a name already in the set, for example a texture named like an
        // earlier parameter.
        if (!uniforms_.insert(name).second)
            return Fail("'" + name + "' declared twice");
        return true;
    }

    // 'shared' is accepted only in front of the three parameter types.
    bool Statement()
    {
        std::string word = scan_.Next();
        bool shared = false;
        if (word == "shared") {
            shared = true;
            word = scan_.Next();
        }
        if (word == "float")
            return Param(PARAM_FLOAT, shared);
        if (word == "float4")
            return Param(PARAM_FLOAT4, shared);
        if (word == "float4x4")
            return Param(PARAM_FLOAT4X4, shared);
        if (shared)
            return Fail("'shared' must be followed by a parameter type, not '" + word + "'");
        if (word == "texture")
            return Texture();
        if (word == "glsl")
            return Glsl();
        if (word == "technique")
            return Technique();
        return Fail("unknown statement '" + word + "'");
    }

    // The syntax is: name [= v, v, ...] ;. Fewer values than the type holds are allowed and the
    // rest of init stays 0, so 'float4 C = 1, 1;' gives 1, 1, 0, 0.
    bool Param(eParamType type, bool shared)
    {
        sEffectParam p;
        p.type = type;
        p.shared = shared;
        if (!Name(p.name, "parameter") || !NewUniformName(p.name))
            return false;
        std::string t = scan_.Next();
        if (t == "=") {
            unsigned n = 0;
            for (;;) {
                t = scan_.Next();
                float v = 0;
                if (!ParseNumber(t, v))
                    return Fail("bad value '" + t + "' for " + p.name);
                // The check runs before storing: for float4 the fifth value finds n == 4 and
                // fails, so init's 16 slots are never exceeded.
                if (n == ParamFloats(type))
                    return Fail("too many values for " + p.name);
                p.init[n++] = v;
                t = scan_.Next();
                // Any token other than ',' ends the list, and the check below then requires it to
                // be ';'.
                if (t != ",")
                    break;
            }
        }
        if (t != ";")
            return Fail("expected ';' after parameter " + p.name);
        out_.params.push_back(p);
        return true;
    }

    // Settings are key=value pairs up to ';'. A repeated key overrides the earlier value, and keys
    // that are not given keep sEffectTexture's defaults.
    bool Texture()
    {
        sEffectTexture tex;
        if (!Name(tex.name, "texture") || !NewUniformName(tex.name))
            return false;
        for (;;) {
            std::string key = scan_.Next();
            // At the end of the text the key is "", so Expect("=") fails on the next token.
            if (key == ";")
                break;
            std::string value;
            if (!Expect("=") || !Value(value))
                return false;
            if (key == "filter" && value == "point")
                tex.filter = FILTER_POINT;
            else if (key == "filter" && value == "linear")
                tex.filter = FILTER_LINEAR;
            else if (key == "mip" && value == "none")
                tex.mip = FILTER_NONE;
            else if (key == "mip" && value == "point")
                tex.mip = FILTER_POINT;
            else if (key == "mip" && value == "linear")
                tex.mip = FILTER_LINEAR;
            else if (key == "address" && value == "wrap")
                tex.address = ADDRESS_WRAP;
            else if (key == "address" && value == "clamp")
                tex.address = ADDRESS_CLAMP;
            else
                return Fail("bad texture setting '" + key + "=" + value + "'");
        }
        out_.textures.push_back(tex);
        return true;
    }

    // A value must be an identifier, so a number such as '1' is reported as a bad value.
    bool Value(std::string& value)
    {
        value = scan_.Next();
        if (!IsIdentifier(value))
            return Fail("bad value '" + value + "'");
        return true;
    }

    // blocks is a map keyed by name, so a repeated block name is caught here with count.
    bool Glsl()
    {
        std::string name;
        if (!Name(name, "GLSL block") || !Expect("{"))
            return false;
        if (out_.blocks.count(name))
            return Fail("GLSL block '" + name + "' defined twice");
        sEffectBlock block;
        // RawBlock starts right after the '{' that Expect consumed and ends after the matching
        // '}'.
        if (!scan_.RawBlock(block))
            return Fail(scan_.Error());
        out_.blocks[name] = block;
        return true;
    }

    // The syntax is: technique name { pass {...} ... }, with at least one pass.
    bool Technique()
    {
        sEffectTechnique tech;
        if (!Name(tech.name, "technique") || !Expect("{"))
            return false;
        // This is a linear search over the techniques read so far.
        if (out_.FindTechnique(tech.name))
            return Fail("technique '" + tech.name + "' defined twice");
        for (;;) {
            std::string t = scan_.Next();
            if (t == "}")
                break;
            if (t != "pass")
                return Fail("expected 'pass' or '}' in technique " + tech.name + ", found '" + t + "'");
            sEffectPass pass;
            if (!Pass(pass))
                return false;
            tech.passes.push_back(pass);
        }
        if (tech.passes.empty())
            return Fail("technique " + tech.name + " has no pass");
        out_.techniques.push_back(tech);
        // passlines_ gets the scanner line after the technique's closing brace. It is pushed here
        // alongside out_.techniques, so index i matches techniques[i] in CheckReferences.
        passlines_.push_back(scan_.Line());
        return true;
    }

    bool OnOff(const std::string& key, const std::string& value, bool& out)
    {
        if (value == "on")
            out = true;
        else if (value == "off")
            out = false;
        else
            return Fail("bad pass setting '" + key + "=" + value + "'");
        return true;
    }

    // vs and fs are required; the other settings keep sEffectPass's defaults when they are not
    // given.
    bool Pass(sEffectPass& pass)
    {
        if (!Expect("{"))
            return false;
        for (;;) {
            std::string key = scan_.Next();
            if (key == "}")
                break;
            std::string value;
            if (!Expect("=") || !Value(value))
                return false;
            bool ok = true;
            // Any identifier is accepted here; CheckReferences checks afterwards whether it names
            // a GLSL block.
            if (key == "vs")
                pass.vs = value;
            else if (key == "fs")
                pass.fs = value;
            else if (key == "ztest")
                ok = OnOff(key, value, pass.ztest);
            else if (key == "zwrite")
                ok = OnOff(key, value, pass.zwrite);
            else if (key == "blend" && value == "off")
                pass.blend = BLEND_OFF;
            else if (key == "blend" && value == "alpha")
                pass.blend = BLEND_ALPHA;
            else if (key == "blend" && value == "add")
                pass.blend = BLEND_ADD;
            else if (key == "cull" && value == "none")
                pass.cull = CULL_NONE;
            else if (key == "cull" && value == "cw")
                pass.cull = CULL_CW;
            else if (key == "cull" && value == "ccw")
                pass.cull = CULL_CCW;
            else
                return Fail("bad pass setting '" + key + "=" + value + "'");
            if (!ok)
                return false;
        }
        if (pass.vs.empty() || pass.fs.empty())
            return Fail("a pass needs both vs= and fs=");
        return true;
    }

    // Blocks may be written after the techniques that use them, so the
    // names are checked once the whole file is read.
    bool CheckReferences()
    {
        // Reports the first unknown name, in technique, pass, then vs-before-fs order. It sets
        // error_ directly instead of calling Fail, so the line is the technique's entry in
        // passlines_ rather than the scanner's end-of-file line.
        for (size_t i = 0; i < out_.techniques.size(); ++i) {
            for (const sEffectPass& p : out_.techniques[i].passes) {
                for (const std::string* b : {&p.vs, &p.fs}) {
                    if (!out_.blocks.count(*b)) {
                        errorline_ = passlines_[i];
                        error_ = "technique " + out_.techniques[i].name + " names unknown GLSL block '" +
                                 *b + "'";
                        return false;
                    }
                }
            }
        }
        return true;
    }

    cScanner scan_;
    sEffectFile& out_;
    std::set<std::string> uniforms_;
    std::vector<int> passlines_;
    std::string error_;
    int errorline_ = 0;
};

} // namespace

// Resets out first, so a reused record keeps nothing from an earlier parse.
bool ParseEffectFile(const std::string& text, sEffectFile& out, std::string& error)
{
    out = sEffectFile();
    cParser parser(text, out);
    return parser.Run(error);
}

} // namespace D3DX
