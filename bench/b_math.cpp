// Hot paths of the shared math: matrix products, view culling of a crowd,
// the per-frame movement step and network extrapolation for a crowded
// sector, and MD5 throughput beside OpenSSL's MD5 of the same bytes in the
// same process.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <algorithm>
#include <cmath>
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

// Spheres spread before and around the camera, from behind it to beyond
// the far plane and out to the sides: about a third in view (the counters
// say how many of each answer; the unnormalised far plane "cuts" nearly
// everything in view), the rest out.
void BM_SphereInFrustum(benchmark::State& state)
{
    MATH::cMatrix p;
    p.SetPerspective(0.5236f, 4.0f / 3.0f, 3.0f, 50000.0f);
    MATH::sPlane planes[MATH::FRUSTUM_PLANES];
    MATH::FrustumPlanesFromMatrix(p, planes);
    std::vector<MATH::cVector3> centres(kShips);
    unsigned x = 777;
    auto next = [&x] {
        x = x * 1664525u + 1013904223u;
        return float(x >> 8) / float(1u << 24);
    };
    for (MATH::cVector3& c : centres)
    {
        const float z = -20000.0f + 80000.0f * next();
        const float side = std::max(std::fabs(z), 100.0f);
        c = MATH::cVector3((next() - 0.5f) * 2.0f * side, (next() - 0.5f) * 2.0f * side, z);
    }
    int counts[3] = {};
    for (const MATH::cVector3& c : centres)
        ++counts[MATH::SphereInFrustum(c, 20.0f, planes)];
    for (auto _ : state)
    {
        int visible = 0;
        for (const MATH::cVector3& c : centres)
            visible += MATH::SphereInFrustum(c, 20.0f, planes) != 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kShips);
    state.counters["outside"] = double(counts[MATH::SPHERE_OUTSIDE]) / kShips;
    state.counters["cut"] = double(counts[MATH::SPHERE_INTERSECTING]) / kShips;
    state.counters["inside"] = double(counts[MATH::SPHERE_INSIDE]) / kShips;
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

// The reference: OpenSSL's MD5 over the same megabyte, in process. Its
// digest is checked against ours so the comparison is of equal work.
void BM_OpenSslMd5OneMiB(benchmark::State& state)
{
    const std::string data = MakeMegabyte();
    const std::string expect = MATH::Md5Hex(data);
    static const char kHex[] = "0123456789abcdef";
    for (auto _ : state)
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) || length != 16)
        {
            state.SkipWithError("OpenSSL has no MD5");
            break;
        }
        std::string hex;
        for (unsigned i = 0; i < length; ++i)
        {
            hex += kHex[digest[i] >> 4];
            hex += kHex[digest[i] & 15];
        }
        if (hex != expect)
        {
            state.SkipWithError("OpenSSL's digest differs from ours");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kMiB));
}
BENCHMARK(BM_OpenSslMd5OneMiB)->Unit(benchmark::kMillisecond);

} // namespace
