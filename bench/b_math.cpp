// Hot paths of the shared math: matrix products, the per-frame movement step
// and network extrapolation for a crowded sector, and MD5 throughput beside
// the system's md5sum on the same bytes.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Shared/math/m_md5.h"
#include "Shared/math/m_thrustmovement.h"
#include "Shared/math/m_visibility.h"

namespace {

const int kShips = 10000;
const std::size_t kMiB = 1 << 20;

std::vector<MATH::cThrustMovement> MakeShips()
{
    std::vector<MATH::cThrustMovement> ships(kShips);
    for (int i = 0; i < kShips; ++i)
    {
        MATH::cThrustMovement& s = ships[i];
        s.velocity_ = MATH::cVector3(float(i % 7), float(i % 5) - 2.0f, 30.0f);
        s.angularvelocity_ = MATH::cVector3(0.01f * (i % 3), 0.02f, -0.01f);
        s.linearthrust_ = MATH::cVector3(0.0f, 10.0f, 100.0f);
        s.angularthrust_ = MATH::cVector3(1.0f, 0.0f, 0.5f);
    }
    return ships;
}

std::string MakeMegabyte()
{
    std::string data(kMiB, '\0');
    unsigned x = 12345;
    for (char& c : data)
    {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return data;
}

void BM_MatrixMultiply(benchmark::State& state)
{
    MATH::cMatrix a, b;
    a.SetRotationY(0.3f);
    a.SetTranslation(MATH::cVector3(1, 2, 3));
    b.SetPerspective(0.5f, 4.0f / 3.0f, 3.0f, 50000.0f);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(a);
        MATH::cMatrix c = a * b;
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_MatrixMultiply);

void BM_SphereInFrustum(benchmark::State& state)
{
    MATH::cMatrix p;
    p.SetPerspective(0.5236f, 4.0f / 3.0f, 3.0f, 50000.0f);
    MATH::sPlane planes[MATH::FRUSTUM_PLANES];
    MATH::FrustumPlanesFromMatrix(p, planes);
    const std::vector<MATH::cThrustMovement> ships = MakeShips();
    for (auto _ : state)
    {
        int visible = 0;
        for (const MATH::cThrustMovement& s : ships)
            visible += MATH::SphereInFrustum(s.world_.GetTranslation(), 20.0f, planes) != 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kShips);
}
BENCHMARK(BM_SphereInFrustum);

void BM_MovementUpdate10000(benchmark::State& state)
{
    std::vector<MATH::cThrustMovement> ships = MakeShips();
    for (auto _ : state)
    {
        for (MATH::cThrustMovement& s : ships)
            s.Update(0.016f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kShips);
}
BENCHMARK(BM_MovementUpdate10000);

// A record received and carried over a 120 ms delay, as the status
// processor does for every movement packet.
void BM_MovementSetStateExtrapolate10000(benchmark::State& state)
{
    std::vector<MATH::cThrustMovement> ships = MakeShips();
    std::vector<MATH::sMovementState> records;
    for (const MATH::cThrustMovement& s : ships)
        records.emplace_back(s);
    for (auto _ : state)
    {
        for (int i = 0; i < kShips; ++i)
        {
            ships[i].SetState(records[i]);
            ships[i].Extrapolate(0.12f);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kShips);
}
BENCHMARK(BM_MovementSetStateExtrapolate10000);

void BM_Md5OneMiB(benchmark::State& state)
{
    const std::string data = MakeMegabyte();
    for (auto _ : state)
    {
        MATH::jmd5 hash(data);
        benchmark::DoNotOptimize(hash);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kMiB));
}
BENCHMARK(BM_Md5OneMiB)->Unit(benchmark::kMillisecond);

// The reference: the system's md5sum over the same megabyte (process start
// included, so the ratio slightly flatters it on small inputs). Its digest
// is checked against ours so the comparison is of equal work.
void BM_Md5sumToolOneMiB(benchmark::State& state)
{
    const std::string data = MakeMegabyte();
    const std::string path = "b_math_md5.bin";
    if (FILE* f = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
    const std::string expect = MATH::Md5Hex(data);
    const std::string command = "md5sum " + path;
    for (auto _ : state)
    {
        FILE* p = popen(command.c_str(), "r");
        if (!p)
        {
            state.SkipWithError("md5sum could not be started");
            break;
        }
        char line[128] = {};
        const bool read = std::fgets(line, sizeof line, p) != nullptr;
        pclose(p);
        if (!read || expect.compare(0, 32, line, 32) != 0)
        {
            state.SkipWithError("md5sum disagrees or gave no output");
            break;
        }
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(state.iterations() * std::int64_t(kMiB));
}
BENCHMARK(BM_Md5sumToolOneMiB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
