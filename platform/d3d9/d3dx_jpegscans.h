#pragma once
// The entropy decoder for the scans of progressive Huffman-coded JPEG files,
// in place of libjpeg's own (several times slower, and most of a large
// progressive file's decode). libjpeg keeps everything else: it reads the
// markers and tables, checks each scan against the ones before (with its
// warnings), holds the coefficients and makes the pixels.
// It reads the bits exactly as libjpeg does, damaged data included, so the
// coefficients, and so the image, are the same. It reads from a memory
// source: a source that suspends for want of data is not provided for.
#include <cstddef>
#include <cstdint>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "platform/d3d9/d3dx_jpegbits.h"
#include "platform/d3d9/d3dx_jpeghuffman.h"

namespace D3DX {

class cJpegScanDecoder
{
public:
    // Takes over the scans of a progressive file from the next one on; to be
    // called from the progress monitor, which libjpeg calls before it reads
    // any scan data. Does nothing for other files, or once in place.
    static void Install(j_decompress_ptr cinfo);
    // Off leaves libjpeg's decoder in place (for comparing the two).
    static void Enable(bool on);

private:
    static void StartPass(j_decompress_ptr cinfo);
    // libjpeg's call for each MCU: a restart that is due is taken first,
    // then the MCU is decoded by the scan's routine.
    template <void (cJpegScanDecoder::*decode)(j_decompress_ptr, JBLOCKROW*)>
    static boolean DecodeMcu(j_decompress_ptr cinfo, JBLOCKROW* blocks);
    void DcFirst(j_decompress_ptr cinfo, JBLOCKROW* blocks);
    void DcRefine(j_decompress_ptr cinfo, JBLOCKROW* blocks);
    void AcFirst(j_decompress_ptr cinfo, JBLOCKROW* blocks);
    void AcRefine(j_decompress_ptr cinfo, JBLOCKROW* blocks);

    static cJpegScanDecoder* Of(j_decompress_ptr cinfo);
    void Setup(j_decompress_ptr cinfo);
    bool Restart(j_decompress_ptr cinfo);
    void Begin(j_decompress_ptr cinfo, sJpegBits* bits) const;
    void End(const sJpegBits& bits);
    int DecodeSymbol(sJpegBits& bits, const sJpegHuffman& table) const;

    // First, so that libjpeg's cinfo->entropy is this decoder.
    jpeg_entropy_decoder pub_;
    jpeg_entropy_decoder* libjpeg_;   // libjpeg's decoder, which checks each scan
    uint64_t buffer_;                 // the bit reader between MCUs
    int count_;
    unsigned int eobRun_;             // blocks still to pass over in this band
    int lastDc_[MAX_COMPS_IN_SCAN];
    unsigned int restartsToGo_;
    const sJpegHuffman* dcTable_[MAX_COMPS_IN_SCAN];
    const sJpegHuffman* acTable_;
    sJpegHuffman tables_[NUM_HUFF_TBLS];
};

} // namespace D3DX
