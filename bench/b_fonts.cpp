// Text layout per frame: 200 text objects of 40 characters each, laid out by
// the font manager with the generated 1024-pixel font, once when nothing
// changed (every object still set its text, as gauges do each frame) and
// once when every text changed.
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>
#include "Client/graphics/g_fontmanager.h"
#include "Client/graphics/g_textobject.h"
#include "Client/graphics/g_vertexbuffermanager.h"
#include "Client/processing/p_resource.h"
#include "support/b_benchdevice.h"

namespace {

const int kObjects = 200;
const int kCharacters = 40;

// The generated fonts of the runtime folder beside this program.
std::string FontFolder()
{
    return BENCHSUPPORT::RunFolder() + "/data/texture/";
}

std::string Line(int object, int variant)
{
    std::string s = "Cargo bay " + std::to_string(object) + ": \xABTungsten ore\xBB x" + std::to_string(variant);
    s.resize(kCharacters, '.');
    return s;
}

class cTextScene
{
public:
    cTextScene()
    {
        PROCESSING::g_resource = &resource_;
        resource_.vertexbuffers_.reset(new GRAPHICS::cVertexBufferManager());
        resource_.fonts_.reset(new GRAPHICS::cFontManager(1024, FontFolder()));
        for (int i = 0; i < kObjects; ++i) {
            texts_.emplace_back(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::DYNAMIC));
            texts_.back()->SetText(0, 0.01f, 0.003f * float(i), 0.1f, Line(i, 0));
        }
        resource_.fonts_->Process(0.0f, 0);
    }
    ~cTextScene()
    {
        texts_.clear();
        resource_.fonts_.reset();
        resource_.vertexbuffers_.reset();
        PROCESSING::g_resource = nullptr;
    }
    bool ok() const { return resource_.fonts_->HasFont(); }
    void Set(int variant)
    {
        for (int i = 0; i < kObjects; ++i)
            texts_[size_t(i)]->SetText(0, 0.01f, 0.003f * float(i), 0.1f, Line(i, variant));
    }
    void Frame() { resource_.fonts_->Process(0.016f, 0); }

private:
    PROCESSING::cResource resource_;
    std::vector<std::unique_ptr<GRAPHICS::cTextObject>> texts_;
};

void BM_TextFrameUnchanged(benchmark::State& state)
{
    cTextScene scene;
    if (!scene.ok()) {
        state.SkipWithError("generated fonts not found: build the assets target first");
        return;
    }
    for (auto _ : state) {
        scene.Set(0);
        scene.Frame();
    }
}
BENCHMARK(BM_TextFrameUnchanged)->Unit(benchmark::kMicrosecond);

void BM_TextFrameAllChanged(benchmark::State& state)
{
    cTextScene scene;
    if (!scene.ok()) {
        state.SkipWithError("generated fonts not found: build the assets target first");
        return;
    }
    int variant = 0;
    for (auto _ : state) {
        variant = variant == 1 ? 2 : 1;
        scene.Set(variant);
        scene.Frame();
    }
}
BENCHMARK(BM_TextFrameAllChanged)->Unit(benchmark::kMicrosecond);

} // namespace
