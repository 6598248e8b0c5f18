#include "platform/d3d9/d3dx_jpegscans.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <new>

#include <jerror.h>

namespace D3DX {

namespace {

// Only the tests turn it off; decodes may run on several threads.
std::atomic<bool> enabled{true};

// Zigzag order to the block's own, with 16 more entries at the last place:
// a run in a damaged band can reach 15 places past the end, and the
// coefficient then goes to the last place.
const int kNatural[DCTSIZE2 + 16] = {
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

// The refinements of the band from `k` to `se` after its last new
// coefficient: a bit for each nonzero coefficient, none for the zeros.
inline void RefineRest(JCOEF* block, int k, int se, sJpegBits& bits, int p1, int m1)
{
    while (k <= se) {
        if (bits.count < sJpegBits::kStep)
            bits.Fill();
        if (bits.count < sJpegBits::kStep) {
            // Near the end of the data: a bit at a time, so that running
            // out is noticed where libjpeg notices it.
            for (; k <= se; ++k) {
                JCOEF* c = block + kNatural[k];
                if (*c != 0)
                    Refine(c, bits.Bit(), p1, m1);
            }
            return;
        }
        // Up to 32 places, each using at most one of the bits there are.
        const int stop = se < k + 31 ? se : k + 31;
        uint64_t buffer = bits.buffer;
        int used = 0;
        for (; k <= stop; ++k) {
            JCOEF* c = block + kNatural[k];
            const int nonzero = *c != 0;
            Refine(c, uint32_t(buffer >> 63) & uint32_t(nonzero), p1, m1);
            buffer <<= nonzero;
            used += nonzero;
        }
        bits.buffer = buffer;
        bits.count -= used;
    }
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
            built[number] = true;
        }
        if (dc)
            dcTable_[ci] = &tables_[number];
        else
            acTable_ = &tables_[number];
    }
    if (dc)
        pub_.decode_mcu = first ? &DecodeDcFirst : &DecodeDcRefine;
    else
        pub_.decode_mcu = first ? &DecodeAcFirst : &DecodeAcRefine;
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

boolean cJpegScanDecoder::DecodeDcFirst(j_decompress_ptr cinfo, JBLOCKROW* blocks)
{
    cJpegScanDecoder* self = Of(cinfo);
    if (cinfo->restart_interval && self->restartsToGo_ == 0 && !self->Restart(cinfo))
        return FALSE;
    if (!self->pub_.insufficient_data) {
        sJpegBits bits;
        self->Begin(cinfo, &bits);
        for (int b = 0; b < cinfo->blocks_in_MCU; ++b) {
            const int ci = cinfo->MCU_membership[b];
            if (bits.count < sJpegBits::kStep)
                bits.Fill();
            const int size = self->DecodeSymbol(bits, *self->dcTable_[ci]);
            int diff = 0;
            if (size) {
                bits.Check(size);
                diff = Extend(bits.Take(size), size);
            }
            const int last = self->lastDc_[ci];
            if ((last >= 0 && diff > INT_MAX - last) || (last < 0 && diff < INT_MIN - last))
                ERREXIT(cinfo, JERR_BAD_DCT_COEF);
            self->lastDc_[ci] = last + diff;
            (*blocks[b])[0] = Shifted(last + diff, cinfo->Al);
        }
        self->End(bits);
    }
    --self->restartsToGo_;
    return TRUE;
}

// Refining DC goes on past the end of the data: the zeros then read change
// nothing.
boolean cJpegScanDecoder::DecodeDcRefine(j_decompress_ptr cinfo, JBLOCKROW* blocks)
{
    cJpegScanDecoder* self = Of(cinfo);
    if (cinfo->restart_interval && self->restartsToGo_ == 0 && !self->Restart(cinfo))
        return FALSE;
    sJpegBits bits;
    self->Begin(cinfo, &bits);
    const JCOEF p1 = JCOEF(1 << cinfo->Al);
    for (int b = 0; b < cinfo->blocks_in_MCU; ++b)
        if (bits.Bit())
            (*blocks[b])[0] = JCOEF((*blocks[b])[0] | p1);
    self->End(bits);
    --self->restartsToGo_;
    return TRUE;
}

boolean cJpegScanDecoder::DecodeAcFirst(j_decompress_ptr cinfo, JBLOCKROW* blocks)
{
    cJpegScanDecoder* self = Of(cinfo);
    if (cinfo->restart_interval && self->restartsToGo_ == 0 && !self->Restart(cinfo))
        return FALSE;
    if (!self->pub_.insufficient_data) {
        if (self->eobRun_ > 0) {
            --self->eobRun_;
        } else {
            sJpegBits bits;
            self->Begin(cinfo, &bits);
            JCOEF* block = *blocks[0];
            const sJpegHuffman& table = *self->acTable_;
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
                const int symbol = self->DecodeSymbol(bits, table);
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
                    self->eobRun_ = eob - 1;
                    break;
                }
            }
            self->End(bits);
        }
    }
    --self->restartsToGo_;
    return TRUE;
}

boolean cJpegScanDecoder::DecodeAcRefine(j_decompress_ptr cinfo, JBLOCKROW* blocks)
{
    cJpegScanDecoder* self = Of(cinfo);
    if (cinfo->restart_interval && self->restartsToGo_ == 0 && !self->Restart(cinfo))
        return FALSE;
    if (!self->pub_.insufficient_data) {
        sJpegBits bits;
        self->Begin(cinfo, &bits);
        JCOEF* block = *blocks[0];
        const sJpegHuffman& table = *self->acTable_;
        const int se = cinfo->Se;
        const int p1 = 1 << cinfo->Al;
        const int m1 = -1 * (1 << cinfo->Al);
        unsigned int eob = self->eobRun_;
        int k = cinfo->Ss;
        if (eob == 0) {
            // The band's zero and nonzero places from `base` on, in order,
            // listed once the block has a symbol other than an end of band.
            // A new coefficient only ever goes where the band has been read
            // up to, so the places still ahead stay as listed.
            unsigned char zeroAt[DCTSIZE2], nonzeroAt[DCTSIZE2];
            int base = -1, zeros = 0, nextZero = 0, nextNonzero = 0;
            for (; k <= se; ++k) {
                if (bits.count < sJpegBits::kStep)
                    bits.Fill();
                const int symbol = self->DecodeSymbol(bits, table);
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
                if (base < 0) {
                    base = k;
                    int nonzeros = 0;
                    for (int i = k; i <= se; ++i) {
                        const int zero = block[kNatural[i]] == 0;
                        zeroAt[zeros] = static_cast<unsigned char>(i);
                        nonzeroAt[nonzeros] = static_cast<unsigned char>(i);
                        zeros += zero;
                        nonzeros += 1 - zero;
                    }
                }
                // Past `run` zeros (16 for a ZRL) to the next zero, or past
                // the band when it has too few, refining each nonzero
                // coefficient on the way, in order.
                const int target = nextZero + run;
                const int zerosBefore = target < zeros ? target : zeros;
                const int stop = target < zeros ? zeroAt[target] : se + 1;
                nextZero = target < zeros ? target + 1 : zeros;
                const int nonzerosBefore = stop - base - zerosBefore;
                for (; nextNonzero < nonzerosBefore; ++nextNonzero)
                    Refine(block + kNatural[nonzeroAt[nextNonzero]], bits.Bit(), p1, m1);
                k = stop;
                if (value)
                    block[kNatural[k]] = JCOEF(value);
            }
        }
        if (eob > 0) {
            // The rest of the band has no new coefficient: only refinements.
            RefineRest(block, k, se, bits, p1, m1);
            --eob;
        }
        self->eobRun_ = eob;
        self->End(bits);
    }
    --self->restartsToGo_;
    return TRUE;
}

} // namespace D3DX
