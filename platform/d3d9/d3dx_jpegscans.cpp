#include "platform/d3d9/d3dx_jpegscans.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <jerror.h>

namespace D3DX {

namespace {

// Only the tests turn it off; decodes may run on several threads.
std::atomic<bool> enabled{true};

// Zigzag order to the block's own, with 16 more entries at the last place:
// a run in a damaged band can reach 15 places past the end, and the
// coefficient then goes to the last place.
constexpr int kNatural[DCTSIZE2 + 16] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63, 63, 63,
    63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

// The value of `size` bits `raw` as the files code it: those below half
// the range are the negative numbers. Without a branch, as the sign of
// image data is anyone's guess.
inline int Extend(uint32_t raw, int size)
{
    const int positive = int(raw >> (size - 1));
    return int(raw) + ((positive - 1) & (1 - (1 << size)));
}

inline JCOEF Shifted(int value, int al)
{
    return JCOEF(unsigned(value) << al);
}

// A refinement of a coefficient already nonzero: a 1 bit takes it one step
// further from zero, unless it has that bit already. Without a branch: the
// bit is as likely 0 as 1.
inline void Refine(JCOEF* coefficient, uint32_t bit, int p1, int m1)
{
    const int v = *coefficient;
    const int step = v >= 0 ? p1 : m1;
    const int apply = int(bit) & int((v & p1) == 0);
    *coefficient = JCOEF(v + (step & -apply));
}

// The places of the band, in zigzag order, as bits: `From(k)` those from
// k on, `Below(k)` those before k (k from 0 on).
inline uint64_t From(int k)
{
    return k >= 64 ? 0 : ~0ull << k;
}
inline uint64_t Below(int k)
{
    return k >= 64 ? ~0ull : (1ull << k) - 1;
}

// Which coefficients of a block are nonzero, as bits in zigzag order: the
// block's own order is masked eight places at a time, and each eight goes
// to its zigzag places through a table.
struct sZigzagMasks {
    uint64_t byPlaces[8][256];
};

constexpr sZigzagMasks MakeZigzagMasks()
{
    sZigzagMasks masks{};
    int zigzag[DCTSIZE2] = {};
    for (int i = 0; i < DCTSIZE2; ++i)
        zigzag[kNatural[i]] = i;
    for (int row = 0; row < 8; ++row)
        for (int bits = 0; bits < 256; ++bits)
            for (int col = 0; col < 8; ++col)
                if (bits >> col & 1)
                    masks.byPlaces[row][bits] |= 1ull << zigzag[row * 8 + col];
    return masks;
}

constexpr sZigzagMasks kZigzagMasks = MakeZigzagMasks();

inline uint64_t NonzeroPlaces(const JCOEF* block)
{
    unsigned rows[8];
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (int r = 0; r < 8; r += 2) {
        const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + r * 8)), zero);
        const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + r * 8 + 8)), zero);
        const unsigned zeros = unsigned(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
        rows[r] = ~zeros & 0xFF;
        rows[r + 1] = ~zeros >> 8 & 0xFF;
    }
#else
    for (int r = 0; r < 8; ++r) {
        rows[r] = 0;
        for (int c = 0; c < 8; ++c)
            rows[r] |= unsigned(block[r * 8 + c] != 0) << c;
    }
#endif
    uint64_t places = 0;
    for (int r = 0; r < 8; ++r)
        places |= kZigzagMasks.byPlaces[r][rows[r]];
    return places;
}

// The set bits of each byte value, in order, one to a byte from the
// lowest; and how many there are.
struct sBytePlaces {
    uint64_t places[256];
    uint8_t count[256];
};

constexpr sBytePlaces MakeBytePlaces()
{
    sBytePlaces table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            if (byte >> bit & 1)
                table.places[byte] |= uint64_t(bit) << (8 * table.count[byte]++);
    return table;
}

constexpr sBytePlaces kBytePlaces = MakeBytePlaces();

// Lists the places of the set bits of `bits`, in order, and says how many
// there are; `list` has room for eight more, which may be written over.
// Eight places at a time, without a branch on the bits.
inline int ListPlaces(uint64_t bits, unsigned char* list)
{
    int listed = 0;
    for (int b = 0; b < 8; ++b) {
        const unsigned byte = unsigned(bits >> (8 * b)) & 0xFF;
        const uint64_t places = kBytePlaces.places[byte] + uint64_t(8 * b) * 0x0101010101010101ull;
        std::memcpy(list + listed, &places, 8);
        listed += kBytePlaces.count[byte];
    }
    return listed;
}

// The refinements of the nonzero coefficients at `places`, in order: a bit
// for each.
inline void RefineAt(JCOEF* block, uint64_t places, sJpegBits& bits, int p1, int m1)
{
    for (; places; places &= places - 1)
        Refine(block + kNatural[__builtin_ctzll(places)], bits.Bit(), p1, m1);
}

// The first `count` nonzero coefficients at `places` refined by the bits of
// `corrections`, from the top.
inline void Correct(JCOEF* block, uint64_t places, uint64_t corrections, int count, int p1, int m1)
{
    for (; count > 0; --count, places &= places - 1, corrections <<= 1)
        Refine(block + kNatural[__builtin_ctzll(places)], uint32_t(corrections >> 63), p1, m1);
}

} // namespace

void cJpegScanDecoder::Enable(bool on)
{
    enabled.store(on, std::memory_order_relaxed);
}

void cJpegScanDecoder::Install(j_decompress_ptr cinfo)
{
    if (!enabled.load(std::memory_order_relaxed) || !cinfo->progressive_mode || cinfo->arith_code || !cinfo->entropy ||
        cinfo->entropy->start_pass == &StartPass)
        return;
    void* memory = (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                              sizeof(cJpegScanDecoder));
    std::memset(memory, 0, sizeof(cJpegScanDecoder));
    cJpegScanDecoder* self = new (memory) cJpegScanDecoder;
    self->pub_.start_pass = &StartPass;
    self->libjpeg_ = cinfo->entropy;
    cinfo->entropy = &self->pub_;
    // libjpeg has started the first scan already.
    self->Setup(cinfo);
}

cJpegScanDecoder* cJpegScanDecoder::Of(j_decompress_ptr cinfo)
{
    return reinterpret_cast<cJpegScanDecoder*>(cinfo->entropy);
}

// libjpeg's start of a scan checks it, keeps track of the bits each
// coefficient has had and makes its tables (refusing missing or bad ones);
// then this decoder takes over.
void cJpegScanDecoder::StartPass(j_decompress_ptr cinfo)
{
    cJpegScanDecoder* self = Of(cinfo);
    cinfo->entropy = self->libjpeg_;
    (*self->libjpeg_->start_pass)(cinfo);
    cinfo->entropy = &self->pub_;
    self->Setup(cinfo);
}

template <void (cJpegScanDecoder::*decode)(j_decompress_ptr, JBLOCKROW*)>
boolean cJpegScanDecoder::DecodeMcu(j_decompress_ptr cinfo, JBLOCKROW* blocks)
{
    cJpegScanDecoder* self = Of(cinfo);
    if (cinfo->restart_interval && self->restartsToGo_ == 0 && !self->Restart(cinfo))
        return FALSE;
    (self->*decode)(cinfo, blocks);
    --self->restartsToGo_;
    return TRUE;
}

void cJpegScanDecoder::Setup(j_decompress_ptr cinfo)
{
    pub_.insufficient_data = FALSE;
    buffer_ = 0;
    count_ = 0;
    eobRun_ = 0;
    restartsToGo_ = cinfo->restart_interval;
    const bool dc = cinfo->Ss == 0;
    const bool first = cinfo->Ah == 0;
    bool built[NUM_HUFF_TBLS] = {};
    for (int ci = 0; ci < cinfo->comps_in_scan && ci < MAX_COMPS_IN_SCAN; ++ci) {
        lastDc_[ci] = 0;
        if (dc && !first)
            continue;
        const int number = dc ? cinfo->cur_comp_info[ci]->dc_tbl_no : cinfo->cur_comp_info[ci]->ac_tbl_no;
        if (number < 0 || number >= NUM_HUFF_TBLS)
            ERREXIT1(cinfo, JERR_NO_HUFF_TABLE, number);
        const JHUFF_TBL* source = dc ? cinfo->dc_huff_tbl_ptrs[number] : cinfo->ac_huff_tbl_ptrs[number];
        if (!source)
            ERREXIT1(cinfo, JERR_NO_HUFF_TABLE, number);
        if (!built[number]) {
            BuildJpegHuffman(*source, &tables_[number]);
            if (!dc && first)
                BuildJpegAcFirst(cinfo->Al, &tables_[number]);
            if (!dc && !first)
                BuildJpegAcRefine(&tables_[number]);
            built[number] = true;
        }
        if (dc)
            dcTable_[ci] = &tables_[number];
        else
            acTable_ = &tables_[number];
    }
    if (dc)
        pub_.decode_mcu = first ? &DecodeMcu<&cJpegScanDecoder::DcFirst> : &DecodeMcu<&cJpegScanDecoder::DcRefine>;
    else
        pub_.decode_mcu = first ? &DecodeMcu<&cJpegScanDecoder::AcFirst> : &DecodeMcu<&cJpegScanDecoder::AcRefine>;
}

// At a restart marker the bits left of the interval are dropped, the marker
// read and the predictions begun again. A marker other than the one due
// leaves the decoder out of data until the next.
bool cJpegScanDecoder::Restart(j_decompress_ptr cinfo)
{
    cinfo->marker->discarded_bytes += unsigned(count_ / 8);
    buffer_ = 0;
    count_ = 0;
    if (!(*cinfo->marker->read_restart_marker)(cinfo))
        return false;
    for (int ci = 0; ci < cinfo->comps_in_scan && ci < MAX_COMPS_IN_SCAN; ++ci)
        lastDc_[ci] = 0;
    eobRun_ = 0;
    restartsToGo_ = cinfo->restart_interval;
    if (cinfo->unread_marker == 0)
        pub_.insufficient_data = FALSE;
    return true;
}

void cJpegScanDecoder::Begin(j_decompress_ptr cinfo, sJpegBits* bits) const
{
    bits->Load(cinfo, buffer_, count_);
}

void cJpegScanDecoder::End(const sJpegBits& bits)
{
    bits.Save();
    buffer_ = bits.buffer;
    count_ = bits.count;
}

inline int cJpegScanDecoder::DecodeSymbol(sJpegBits& bits, const sJpegHuffman& table) const
{
    uint16_t entry = table.fast[bits.Peek(kJpegLookBits)];
    if (entry >= kJpegNoCode) {
        if (entry >= kJpegLonger)
            entry = table.longer[(entry & 0xFF) * 16 + (bits.Peek(16) & 15)];
        if (entry == kJpegNoCode)
            WARNMS(bits.cinfo, JWRN_HUFF_BAD_CODE);
    }
    const int length = entry >> 8;
    bits.Check(length);
    bits.Drop(length);
    return entry & 0xFF;
}

void cJpegScanDecoder::DcFirst(j_decompress_ptr cinfo, JBLOCKROW* blocks)
{
    if (pub_.insufficient_data)
        return;
    sJpegBits bits;
    Begin(cinfo, &bits);
    for (int b = 0; b < cinfo->blocks_in_MCU; ++b) {
        const int ci = cinfo->MCU_membership[b];
        if (bits.count < sJpegBits::kStep)
            bits.Fill();
        const int size = DecodeSymbol(bits, *dcTable_[ci]);
        int diff = 0;
        if (size) {
            bits.Check(size);
            diff = Extend(bits.Take(size), size);
        }
        const int last = lastDc_[ci];
        if ((last >= 0 && diff > INT_MAX - last) || (last < 0 && diff < INT_MIN - last))
            ERREXIT(cinfo, JERR_BAD_DCT_COEF);
        lastDc_[ci] = last + diff;
        (*blocks[b])[0] = Shifted(last + diff, cinfo->Al);
    }
    End(bits);
}

// Refining DC goes on past the end of the data: the zeros then read change
// nothing.
void cJpegScanDecoder::DcRefine(j_decompress_ptr cinfo, JBLOCKROW* blocks)
{
    sJpegBits bits;
    Begin(cinfo, &bits);
    const JCOEF p1 = JCOEF(1 << cinfo->Al);
    for (int b = 0; b < cinfo->blocks_in_MCU; ++b)
        if (bits.Bit())
            (*blocks[b])[0] = JCOEF((*blocks[b])[0] | p1);
    End(bits);
}

void cJpegScanDecoder::AcFirst(j_decompress_ptr cinfo, JBLOCKROW* blocks)
{
    if (pub_.insufficient_data)
        return;
    if (eobRun_ > 0) {
        --eobRun_;
    } else {
        sJpegBits bits;
        Begin(cinfo, &bits);
        JCOEF* block = *blocks[0];
        const sJpegHuffman& table = *acTable_;
        const int se = cinfo->Se;
        const int al = cinfo->Al;
        for (int k = cinfo->Ss; k <= se; ++k) {
            if (bits.count < sJpegBits::kStep)
                bits.Fill();
            // Most codes come with their value in one look-up.
            const uint32_t both = table.acFirst[bits.Peek(kJpegLookBits)];
            if (both) {
                const int used = int(both & 0xFF);
                bits.Check(used);
                bits.Drop(used);
                k += int(both >> 8 & 0xF);
                block[kNatural[k]] = JCOEF(int16_t(both >> 16));
                continue;
            }
            const int symbol = DecodeSymbol(bits, table);
            const int run = symbol >> 4;
            const int size = symbol & 15;
            if (size) {
                k += run;
                bits.Check(size);
                block[kNatural[k]] = Shifted(Extend(bits.Take(size), size), al);
            } else if (run == 15) {
                k += 15;   // sixteen zeros, with the loop's step
            } else {
                // End of band here, and in the 2^run + extra blocks after.
                unsigned int eob = 1u << run;
                if (run) {
                    bits.Check(run);
                    eob += bits.Take(run);
                }
                eobRun_ = eob - 1;
                break;
            }
        }
        End(bits);
    }
}

void cJpegScanDecoder::AcRefine(j_decompress_ptr cinfo, JBLOCKROW* blocks)
{
    if (pub_.insufficient_data)
        return;
    sJpegBits bits;
    Begin(cinfo, &bits);
    JCOEF* block = *blocks[0];
    const sJpegHuffman& table = *acTable_;
    const int se = cinfo->Se;
    const int p1 = 1 << cinfo->Al;
    const int m1 = -1 * (1 << cinfo->Al);
    // The band's nonzero coefficients as they were before this scan. A
    // new coefficient only ever goes where the band has been read up
    // to, so the places still ahead stay as found here.
    const uint64_t nonzero = NonzeroPlaces(block) & Below(se + 1);
    unsigned int eob = eobRun_;
    int k = cinfo->Ss;
    if (eob == 0) {
        // The band's zero places from `k` on, in order.
        unsigned char zeroAt[DCTSIZE2 + 8];
        const int zeros = ListPlaces(~nonzero & Below(se + 1) & From(k), zeroAt);
        int nextZero = 0;
        // The correction bits read for the nonzero coefficients from
        // place `from` on, the first at the top; they are applied when
        // the block's symbols are done, or before one that is not
        // read in one step.
        uint64_t corrections = 0;
        int corrected = 0, from = k;
        for (; k <= se; ++k) {
            if (bits.count < sJpegBits::kStep)
                bits.Fill();
            // Mostly a new coefficient a few zeros on, with its sign,
            // and the corrections on the way there, all read in one
            // step.
            const uint16_t step = table.acRefine[bits.Peek(kJpegLookBits)];
            if (step) {
                const int used = step & 0xF;
                const int run = step >> 4 & 0xF;
                const int target = nextZero + run;
                if (target < zeros) {
                    const int stop = zeroAt[target];
                    const int passed = stop - k - run;   // nonzero on the way
                    if (used + passed <= bits.count) {
                        bits.Drop(used);
                        corrections |= (bits.buffer & ~(~0ull >> passed)) >> corrected;
                        bits.Drop(passed);
                        corrected += passed;
                        nextZero = target + 1;
                        k = stop;
                        block[kNatural[k]] = JCOEF(step & 0x100 ? p1 : m1);
                        continue;
                    }
                }
            }
            Correct(block, nonzero & From(from), corrections, corrected, p1, m1);
            corrections = 0;
            corrected = 0;
            const int symbol = DecodeSymbol(bits, table);
            const int run = symbol >> 4;
            const int size = symbol & 15;
            int value = 0;
            if (size) {
                // A newly nonzero coefficient is always one step from
                // zero; another size is damage, read all the same.
                if (size != 1)
                    WARNMS(cinfo, JWRN_HUFF_BAD_CODE);
                value = bits.Bit() ? p1 : m1;
            } else if (run != 15) {
                eob = 1u << run;
                if (run) {
                    bits.Need(run);
                    eob += bits.Take(run);
                }
                break;
            }
            // Past `run` zeros (16 for a ZRL) to the next zero, or past
            // the band when it has too few, refining each nonzero
            // coefficient on the way, in order.
            const int target = nextZero + run;
            const int stop = target < zeros ? zeroAt[target] : se + 1;
            nextZero = target < zeros ? target + 1 : zeros;
            RefineAt(block, nonzero & From(k) & Below(stop), bits, p1, m1);
            k = stop;
            if (value)
                block[kNatural[k]] = JCOEF(value);
            from = k + 1;
        }
        Correct(block, nonzero & From(from), corrections, corrected, p1, m1);
    }
    if (eob > 0) {
        // The rest of the band has no new coefficient: only refinements.
        if (k <= se)
            RefineAt(block, nonzero & From(k), bits, p1, m1);
        --eob;
    }
    eobRun_ = eob;
    End(bits);
}

} // namespace D3DX
