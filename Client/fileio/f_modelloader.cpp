/*
 * Turns a .kmf file's bytes into a cBasicModel with Direct3D buffers. LoadFile reads the whole
 * file into memory through ReadFile and checks the version. Parse then pulls the header, the
 * ranges, indices, vertices and one material per range through a cReader, which stops at the first
 * short read and keeps its reason for the log line. A parsed model then gets its out-of-range
 * shader numbers logged once, its format 4 vertices turned into format 5 by ComputeTangents, and
 * its index and vertex buffers made by CreateBuffers, in that order, so the buffers receive the
 * tangent vertices.
 */
#include "Client/fileio/f_modelloader.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Client/graphics/g_basicmodel.h"
#include "Client/graphics/g_render.h"
#include "Client/graphics/g_shadermanager.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/processing/p_d3dcheck.h"
#include "Client/processing/p_log.h"
#include "Client/processing/p_resource.h"
#include "platform/win32/w32_path.h"

namespace FILEIO {

namespace {

// Reads little-endian fields from the file's bytes; every read is checked
// against what is left, and the first failure says what was missing.
class cReader
{
public:
    // Holds a reference, so the vector must outlive the reader; the reader only reads from it.
    explicit cReader(const std::vector<BYTE>& bytes) : bytes_(bytes) {}

    // Cannot go below zero: pos_ only grows through Bytes and Name, and both check the count
    // against Left first.
    size_t Left() const { return bytes_.size() - pos_; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // Keeps only the first reason, so later reads that fail because of it do not hide what was
    // missing. It always returns false, so callers can return its result directly.
    bool Fail(const std::string& what)
    {
        if (error_.empty())
            error_ = what;
        return false;
    }

    // Once the reader has failed, every read does nothing and leaves out untouched. The count is
    // 64-bit, so a size the caller multiplied out cannot wrap before this check. A count of zero
    // copies nothing and still succeeds.
    bool Bytes(void* out, uint64_t count, const char* what)
    {
        if (Failed())
            return false;
        if (count > Left())
            return Fail(std::string("ends inside ") + what);
        if (count)
            std::memcpy(out, &bytes_[pos_], size_t(count));
        pos_ += size_t(count);
        return true;
    }

    DWORD U32(const char* what)
    {
        // Starts at zero, so a failed read gives 0; callers check Failed before trusting the
        // value.
        uint32_t v = 0;
        Bytes(&v, 4, what);
        return v;
    }

    // A u32 length L and L bytes holding the name and its terminating zero.
    std::string Name(const char* what, DWORD limit)
    {
        const DWORD length = U32(what);
        if (Failed())
            return std::string();
        // The limit counts the terminating zero: with a limit of 128, a length of 128 whose last
        // byte is zero gives a 127-character name, while a length of 129 is refused.
        if (length > limit) {
            Fail(std::string(what) + " longer than " + std::to_string(limit) + " bytes");
            return std::string();
        }
        if (length > Left()) {
            Fail(std::string("ends inside ") + what);
            return std::string();
        }
        const char* text = reinterpret_cast<const char*>(&bytes_[pos_]);
        // The zero may come before the last of the length bytes. The name stops at that zero, and
        // pos_ still moves past all length bytes, so the bytes after the zero are skipped.
        const void* zero = std::memchr(text, 0, length);
        if (!zero) {
            Fail(std::string(what) + " without its terminating zero");
            return std::string();
        }
        pos_ += length;
        return std::string(text, static_cast<const char*>(zero));
    }

private:
    const std::vector<BYTE>& bytes_;
    size_t pos_ = 0;
    std::string error_;
};

// opened separates a file that does not open (LoadFile returns null without logging) from one that
// opened but could not be read (logged).
bool ReadFile(const char* path, std::vector<BYTE>& bytes, bool& opened)
{
    opened = false;
    FILE* in = std::fopen(W32_NativePath(path).c_str(), "rb");
    if (!in)
        return false;
    opened = true;
    bool ok = std::fseek(in, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(in) : -1;
    // The size from ftell is checked against kMaxFileBytes before resize, so an oversized file
    // allocates nothing.
    ok = ok && size >= 0 && size_t(size) <= cModelLoader::kMaxFileBytes && std::fseek(in, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    }
    std::fclose(in);
    return ok;
}

// On a failed read the loops stop and the partial description is still appended. Parse then
// reports failure, and LoadFile discards the whole model.
void ReadMaterial(cReader& in, GRAPHICS::cMaterial& material)
{
    const DWORD descs = in.U32("shader description count");
    // Each description takes bytes of the file, so a count that is too
    // large runs into the end of the file rather than into memory.
    for (DWORD k = 0; k < descs && !in.Failed(); ++k) {
        GRAPHICS::cShaderDesc d;
        // A shader number no shader has is kept: such a description draws
        // nothing (LoadFile gives the model one log line for all of them).
        d.shader_ = in.U32("shader number");
        d.technique_ = in.Name("technique name", cModelLoader::kMaxNameBytes);
        const DWORD prams = in.U32("parameter count");
        for (DWORD p = 0; p < prams && !in.Failed(); ++p) {
            GRAPHICS::cShaderPram pram;
            pram.name_ = in.Name("parameter name", cModelLoader::kMaxNameBytes);
            pram.type_ = in.U32("parameter type");
            // The value array is read raw at its full size, whatever the parameter type says.
            in.Bytes(pram.value_, sizeof pram.value_, "parameter values");
            d.prams_.push_back(pram);
        }
        const DWORD textures = in.U32("texture count");
        for (DWORD t = 0; t < textures && !in.Failed(); ++t) {
            GRAPHICS::cTexturePram tex;
            tex.source_ = in.U32("texture source");
            tex.kind_ = in.U32("texture kind");
            tex.index_ = in.U32("texture index");
            // Texture names have no limit of their own: the file's end is it.
            tex.name_ = in.Name("texture name", DWORD(-1));
            d.textureprams_.push_back(tex);
        }
        material.descs_.push_back(d);
    }
}

// Header fields, arrays and materials; false with the reason in the reader.
bool Parse(cReader& in, GRAPHICS::cBasicModel& m)
{
    // Layout after the version that LoadFile read: spare, radius, half size, centre, flags, then
    // the triangle, vertex, stride, format and range counts. That is 4 + 4 + 4 + 12 + 12 + 6 x 4 =
    // 60 bytes, kHeaderBytes.
    m.spare_ = in.U32("header");
    in.Bytes(&m.radius_, 4, "header");
    in.Bytes(&m.halfsize_, 12, "header");
    in.Bytes(&m.centre_, 12, "header");
    m.flags_ = in.U32("header");
    m.trianglecount_ = in.U32("header");
    m.vertexcount_ = in.U32("header");
    m.vertexstride_ = in.U32("header");
    m.vertexformat_ = in.U32("header");
    m.rangecount_ = in.U32("header");
    // A single check covers the whole header, because reads after the first failure do nothing.
    if (in.Failed())
        return false;

    // Drawing, tangents and collision read vertices at the format's stride.
    if (GRAPHICS::VertexStride(m.vertexformat_) == 0 || m.vertexstride_ != GRAPHICS::VertexStride(m.vertexformat_))
        return in.Fail("vertex format " + std::to_string(m.vertexformat_) + " with " +
                       std::to_string(m.vertexstride_) + "-byte vertices");
    // Zero triangles or vertices would leave ComputeTangents and CreateBuffers nothing to work on.
    if (m.trianglecount_ == 0 || m.vertexcount_ == 0)
        return in.Fail("no triangles or no vertices");

    // Sizes in 64 bits, checked against the bytes left before anything is
    // allocated.
    const uint64_t rangebytes = uint64_t(m.rangecount_) * sizeof(GRAPHICS::sAttributeRange);
    // For example, 1000 triangles with an index size of 2 take 1000 x 3 x 2 = 6000 bytes.
    const uint64_t indexbytes = uint64_t(m.trianglecount_) * 3 * m.IndexSize();
    const uint64_t vertexbytes = uint64_t(m.vertexcount_) * m.vertexstride_;
    if (rangebytes > in.Left())
        return in.Fail("ends inside the ranges");
    // rangecount_ may be zero. new[] with zero elements is valid, and Bytes then copies nothing.
    m.ranges_.reset(new GRAPHICS::sAttributeRange[m.rangecount_]);
    in.Bytes(m.ranges_.get(), rangebytes, "the ranges");
    if (indexbytes > in.Left())
        return in.Fail("ends inside the indices");
    m.indices_.reset(new BYTE[size_t(indexbytes)]);
    in.Bytes(m.indices_.get(), indexbytes, "the indices");
    if (vertexbytes > in.Left())
        return in.Fail("ends inside the vertices");
    m.vertices_.reset(new BYTE[size_t(vertexbytes)]);
    in.Bytes(m.vertices_.get(), vertexbytes, "the vertices");

    // trianglecount_ * 3 cannot wrap here, because indexbytes already fitted in a file of at most
    // kMaxFileBytes. Checking every index now lets later code index the vertex array directly.
    for (DWORD k = 0; k < m.trianglecount_ * 3; ++k)
        if (m.Index(k) >= m.vertexcount_)
            return in.Fail("index " + std::to_string(m.Index(k)) + " of triangle " + std::to_string(k / 3) +
                           " beyond the " + std::to_string(m.vertexcount_) + " vertices");
    // A range's triangles are read when it is drawn and batched. Its vertex
    // window is only a hint to the draw call and is taken as it stands.
    for (DWORD r = 0; r < m.rangecount_; ++r) {
        const GRAPHICS::sAttributeRange& range = m.ranges_[r];
        // The 64-bit sum keeps a facestart near 2^32 from wrapping around and passing the check.
        if (uint64_t(range.facestart) + range.facecount > m.trianglecount_)
            return in.Fail("range " + std::to_string(r) + " beyond the triangles");
    }

    // Materials come after all arrays, one per range, so a model that loads has exactly
    // rangecount_ materials.
    for (DWORD r = 0; r < m.rangecount_ && !in.Failed(); ++r) {
        GRAPHICS::cMaterial material;
        ReadMaterial(in, material);
        m.materials_.push_back(material);
    }
    return !in.Failed();
}

// One line for the whole model, however many descriptions it concerns.
void LogShadersOutOfRange(const std::string& name, const GRAPHICS::cBasicModel& m)
{
    // Counts descriptions whose shader number is at or above kMaxShaders and remembers where the
    // first one is. ShaderOf gives null for such numbers, so they are skipped when the model is
    // drawn.
    size_t count = 0;
    std::string first;
    for (size_t r = 0; r < m.materials_.size(); ++r) {
        for (const GRAPHICS::cShaderDesc& d : m.materials_[r].descs_) {
            if (d.shader_ < GRAPHICS::cShaderManager::kMaxShaders)
                continue;
            if (count++ == 0)
                first = "material " + std::to_string(r) + ", shader number " + std::to_string(d.shader_);
        }
    }
    if (count)
        PROCESSING::LogLine(__FILE__, __LINE__,
                            "Model file " + name + ": " + std::to_string(count) +
                                " shader description(s) name a shader number out of range (first: " + first +
                                "); they draw nothing");
}

} // namespace

cModelLoader::cModelLoader()
{
    // Zeroing first leaves every row a terminated string; both prefixes fit in a 10-byte row.
    std::memset(prefix_, 0, sizeof prefix_);
    std::strcpy(prefix_[0], "ship");
    std::strcpy(prefix_[1], "effect");
}

GRAPHICS::cBasicModel* cModelLoader::Load(WORD group, WORD index)
{
    if (group >= kGroupsWithFiles) {
        PROCESSING::LogLine(__FILE__, __LINE__, "No model files for model group " + std::to_string(group));
        return nullptr;
    }
    char path[64];
    // For example, group 1 with index 7 gives data\model\effect7.kmf. An index of at most 65535
    // keeps the path well within 64 bytes.
    std::snprintf(path, sizeof path, "data\\model\\%s%d.kmf", prefix_[group], int(index));
    return LoadFile(path);
}

GRAPHICS::cBasicModel* cModelLoader::LoadFile(const char* path)
{
    std::vector<BYTE> bytes;
    bool opened = false;
    // The read result is kept so that a file which opened but failed to read is logged, while a
    // missing file is not.
    const bool read = ReadFile(path, bytes, opened);
    if (!opened)
        return nullptr;
    const std::string name = path;
    if (!read) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Model file " + name + " could not be read");
        return nullptr;
    }
    cReader in(bytes);
    const DWORD version = in.U32("header");
    // The error text shows whether the four version bytes were missing or held another number.
    if (in.Failed() || version != kVersion) {
        PROCESSING::LogLine(__FILE__, __LINE__,
                            "Model file " + name + (in.Failed() ? " is too short" : " has unknown version " +
                                                                                      std::to_string(version)));
        return nullptr;
    }

    // The unique_ptr frees the model on every refusal. release hands ownership to the caller only
    // after the buffers exist.
    std::unique_ptr<GRAPHICS::cBasicModel> model(new GRAPHICS::cBasicModel());
    if (!Parse(in, *model)) {
        PROCESSING::LogLine(__FILE__, __LINE__, "Model file " + name + " refused: " + in.Error());
        return nullptr;
    }
    LogShadersOutOfRange(name, *model);
    // Tangents come before buffers, because CreateBuffers copies vertices_ as it finds it; the
    // buffer therefore holds format 5 vertices.
    ComputeTangents(model.get());
    CreateBuffers(model.get());
    return model.release();
}

void cModelLoader::ComputeTangents(GRAPHICS::cModelBase* model)
{
    // The stride check makes count x 32 bytes the exact size of the array, so the memcpy below
    // stays inside it.
    if (!model || model->vertexformat_ != GRAPHICS::VERTEX_NT || !model->vertices_ ||
        model->vertexstride_ != GRAPHICS::VertexStride(GRAPHICS::VERTEX_NT))
        return;
    struct sVertexNT { MATH::cVector3 p, n; float u, v; };
    static_assert(sizeof(sVertexNT) == 32, "format 4 stride");
    const DWORD count = model->vertexcount_;
    std::vector<sVertexNT> in(count);
    std::memcpy(in.data(), model->vertices_.get(), size_t(count) * sizeof(sVertexNT));
    std::vector<MATH::cVector3> sums(count);

    const DWORD triangles = model->indices_ ? model->trianglecount_ : 0;
    // Each triangle's tangent is worked out from its edge vectors and texture-coordinate
    // differences, then added to all three of its corners. Vertices shared by several triangles
    // therefore get a sum.
    for (DWORD f = 0; f < triangles; ++f) {
        const DWORD i0 = model->Index(3 * f), i1 = model->Index(3 * f + 1), i2 = model->Index(3 * f + 2);
        // The loader has checked every index; a model made in code may not be.
        if (i0 >= count || i1 >= count || i2 >= count)
            continue;
        const sVertexNT &a = in[i0], &b = in[i1], &c = in[i2];
        const MATH::cVector3 e1 = b.p - a.p, e2 = c.p - a.p;
        const float du1 = b.u - a.u, du2 = c.u - a.u, dv1 = b.v - a.v, dv2 = c.v - a.v;
        const float d = du1 * dv2 - du2 * dv1;
        // Degenerate texture coordinates (d = 0) give r = 0, so the triangle adds a zero tangent
        // instead of dividing by zero.
        const float r = d == 0.0f ? 0.0f : 1.0f / d;
        const MATH::cVector3 t((dv2 * e1.x - dv1 * e2.x) * r, (dv2 * e1.y - dv1 * e2.y) * r,
                               (dv2 * e1.z - dv1 * e2.z) * r);
        sums[i0] += t;
        sums[i1] += t;
        sums[i2] += t;
    }

    boost::scoped_array<BYTE> out(new BYTE[size_t(count) * sizeof(GRAPHICS::cVertex_NBT)]);
    for (DWORD i = 0; i < count; ++i) {
        const MATH::cVector3& n = in[i].n;
        // Removes the part of the sum along the normal. For example, n = (0,0,1) and a sum of
        // (1,0,1) leave (1,0,0).
        MATH::cVector3 tangent = sums[i] - n * n.Dot(sums[i]);
        tangent.Normalize();
        const MATH::cVector3 binormal = n.Cross(tangent);
        GRAPHICS::cVertex_NBT v;
        v.x = in[i].p.x; v.y = in[i].p.y; v.z = in[i].p.z;
        v.nx = n.x; v.ny = n.y; v.nz = n.z;
        v.tx = tangent.x; v.ty = tangent.y; v.tz = tangent.z;
        v.bx = binormal.x; v.by = binormal.y; v.bz = binormal.z;
        v.tu = in[i].u; v.tv = in[i].v;
        std::memcpy(&out[size_t(i) * sizeof v], &v, sizeof v);
    }
    // After the swap, out holds the old format 4 array and frees it when it leaves scope.
    model->vertices_.swap(out);
    model->vertexformat_ = GRAPHICS::VERTEX_NBT;
    model->vertexstride_ = sizeof(GRAPHICS::cVertex_NBT);
}

void cModelLoader::CreateBuffers(GRAPHICS::cBasicModel* model)
{
    if (!model)
        return;
    // Releasing any previous buffers first means calling this again replaces them without leaking.
    if (model->indexbuffer_)
        model->indexbuffer_->Release();
    if (model->vertexbuffer_)
        model->vertexbuffer_->Release();
    model->indexbuffer_ = nullptr;
    model->vertexbuffer_ = nullptr;

    PROCESSING::cResource* r = PROCESSING::g_resource;
    IDirect3DDevice9* device = r && r->render_ ? r->render_->device_ : nullptr;
    // Without a device, or without data, the model keeps only its arrays
    // (collision still works) and draws nothing.
    if (!device || !model->indices_ || !model->vertices_ || model->trianglecount_ == 0 || model->vertexcount_ == 0)
        return;
    // For a loaded model both byte sizes fit 32 bits, because Parse checked them against a file of
    // at most kMaxFileBytes.
    const UINT indexbytes = UINT(model->trianglecount_ * 3 * model->IndexSize());
    D3DCheck(device->CreateIndexBuffer(indexbytes, 0, model->IndexSize() == 4 ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                    D3DPOOL_MANAGED, &model->indexbuffer_, nullptr));
    void* data = nullptr;
    // Offset and size 0 lock the whole buffer.
    D3DCheck(model->indexbuffer_->Lock(0, 0, &data, 0));
    std::memcpy(data, model->indices_.get(), indexbytes);
    D3DCheck(model->indexbuffer_->Unlock());

    const UINT vertexbytes = UINT(model->vertexcount_ * model->vertexstride_);
    D3DCheck(device->CreateVertexBuffer(vertexbytes, 0, 0, D3DPOOL_MANAGED, &model->vertexbuffer_, nullptr));
    D3DCheck(model->vertexbuffer_->Lock(0, 0, &data, 0));
    std::memcpy(data, model->vertices_.get(), vertexbytes);
    D3DCheck(model->vertexbuffer_->Unlock());
}

} // namespace FILEIO
