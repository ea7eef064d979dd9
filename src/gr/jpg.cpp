// JPEG files through libjpeg, read from memory by a source of our own. A file
// that ends early gets an end-of-image marker instead of more data, and library
// errors come back here by longjmp instead of ending the program.
#include "gr/jpg.h"
#include "gr/image_convert.h"
#include "core/mem.h"
#include "core/log.h"
#include "res/file.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}

namespace {

struct jpgError {
    jpeg_error_mgr pub;
    jmp_buf back;
};

void jpgErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    longjmp(((jpgError*)cinfo->err)->back, 1);
}

// The library's messages go to the diagnostics log rather than stderr.
void jpgOutputMessage(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    errPrint("jpeg: %s\n", text);
}

const JOCTET jpgEnd[2] = {0xFF, JPEG_EOI};

void jpgInitSource(j_decompress_ptr) {}
void jpgTermSource(j_decompress_ptr) {}

boolean jpgFillInput(j_decompress_ptr cinfo) {
    // Out of data: hand the decoder an end-of-image marker so it stops.
    cinfo->src->next_input_byte = jpgEnd;
    cinfo->src->bytes_in_buffer = 2;
    return TRUE;
}

void jpgSkipInput(j_decompress_ptr cinfo, long n) {
    jpeg_source_mgr* src = cinfo->src;
    if (n <= 0) return;
    while (n > (long)src->bytes_in_buffer) {
        n -= (long)src->bytes_in_buffer;
        jpgFillInput(cinfo);
    }
    src->next_input_byte += n;
    src->bytes_in_buffer -= (size_t)n;
}

// A hostile file must not cost much memory or time: its size is checked from
// the header before anything is allocated, and a progressive file may not
// have more scans than any sensible encoder writes (each scan may revisit the
// whole image).
enum { JPG_MAX_PIXELS = 2048 * 2048, JPG_MAX_SCANS = 100 };

// Everything setjmp/longjmp must see unchanged lives outside the jumping frame.
struct jpgJob {
    jpeg_decompress_struct cinfo;
    jpgError err;
    jpeg_source_mgr src;
    jpeg_progress_mgr progress;
    uint8_t* out;
};

void jpgProgress(j_common_ptr cinfo) {
    j_decompress_ptr d = (j_decompress_ptr)cinfo;
    if (d->input_scan_number > JPG_MAX_SCANS) {
        errPrint("jpeg: more than %d scans, refused\n", JPG_MAX_SCANS);
        longjmp(((jpgError*)cinfo->err)->back, 1);
    }
}

int jpgRun(jpgJob& j, const uint8_t* buffer, int size, grImageJPG* img) {
    if (setjmp(j.err.back)) return 1;
    jpeg_create_decompress(&j.cinfo);
    j.src.init_source = jpgInitSource;
    j.src.fill_input_buffer = jpgFillInput;
    j.src.skip_input_data = jpgSkipInput;
    j.src.resync_to_restart = jpeg_resync_to_restart;
    j.src.term_source = jpgTermSource;
    j.src.next_input_byte = buffer;
    j.src.bytes_in_buffer = (size_t)size;
    j.cinfo.src = &j.src;
    j.progress.progress_monitor = jpgProgress;
    j.cinfo.progress = &j.progress;

    jpeg_read_header(&j.cinfo, TRUE);
    long long iw = j.cinfo.image_width, ih = j.cinfo.image_height;
    if (iw < 1 || ih < 1 || iw > GR_MAX_IMAGE_SIDE || ih > GR_MAX_IMAGE_SIDE || iw * ih > JPG_MAX_PIXELS) {
        errPrint("jpeg: image of %lld x %lld is too large\n", iw, ih);
        return 1;
    }
    jpeg_start_decompress(&j.cinfo);
    int w = (int)j.cinfo.output_width, h = (int)j.cinfo.output_height;
    int comps = j.cinfo.output_components;
    if ((comps != 1 && comps != 3) || w < 1 || h < 1 || w > GR_MAX_IMAGE_SIDE || h > GR_MAX_IMAGE_SIDE) {
        errPrint("jpeg: unsupported image (%d x %d, %d components)\n", w, h, comps);
        return 1;
    }
    j.out = (uint8_t*)memAlloc((size_t)w * 3 * h);
    if (!j.out) return 1;
    JSAMPARRAY row = (*j.cinfo.mem->alloc_sarray)((j_common_ptr)&j.cinfo, JPOOL_IMAGE, (JDIMENSION)(w * comps), 1);
    while (j.cinfo.output_scanline < j.cinfo.output_height) {
        int y = (int)j.cinfo.output_scanline;
        if (jpeg_read_scanlines(&j.cinfo, row, 1) != 1) break;
        uint8_t* d = j.out + (size_t)y * w * 3;
        if (comps == 3) {
            std::memcpy(d, row[0], (size_t)w * 3);
        } else {
            // Greyscale files become RGB so that they load as direct colour.
            for (int x = 0; x < w; x++) d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = row[0][x];
        }
    }
    jpeg_finish_decompress(&j.cinfo);
    img->width = w;
    img->height = h;
    img->bitsPerPixel = 24;
    return 0;
}

}  // namespace

int grImageJPG::loadFile(const char* fileName) {
    uint8_t* buf = nullptr;
    int n = fileLoad(fileName, &buf);
    if (n <= 0 || !buf) return 1;
    return decode(buf, n);
}

int grImageJPG::decode(uint8_t* buffer, int size) {
    freeData();
    width = height = bitsPerPixel = 0;
    frames = 1;
    period = 0;
    if (!buffer || size <= 0) {
        fileFree(buffer);
        return 1;
    }
    static jpgJob j;  // window thread only; keeps the state out of the setjmp frame
    std::memset(&j, 0, sizeof(j));
    j.cinfo.err = jpeg_std_error(&j.err.pub);
    j.err.pub.error_exit = jpgErrorExit;
    j.err.pub.output_message = jpgOutputMessage;
    int r = jpgRun(j, buffer, size, this);
    jpeg_destroy_decompress(&j.cinfo);
    fileFree(buffer);
    if (r != 0) {
        memFree(j.out);
        width = height = bitsPerPixel = 0;
        return 1;
    }
    data = j.out;
    return 0;
}

static imgSource jpgSource(const grImageJPG* img) {
    imgSource s;
    s.rows = img->data;
    s.width = img->width;
    s.height = img->height;
    s.bytesPerPixel = 3;
    s.rowBytes = img->width * 3;
    s.bottomUp = false;
    s.palette = nullptr;
    return s;
}

int grImageJPG::convertChannel(uint8_t* dst, int bytesPerPixel, int pitch, int bits, int shift, int w, int h) {
    if (!data) return -1;
    imgChannel red = {8, 0};
    imgConvert(jpgSource(this), dst, bytesPerPixel, pitch, &red, &bits, &shift, 1, w, h);
    return 0;
}

int grImageJPG::convertRGB(uint8_t* dst, int bytesPerPixel, int pitch, int redBits, int greenBits, int blueBits,
                           int, int redShift, int greenShift, int blueShift, int, int w, int h) {
    if (!data) return -1;
    imgChannel rgb[3] = {{8, 0}, {8, 8}, {8, 16}};
    int bits[3] = {redBits, greenBits, blueBits}, shifts[3] = {redShift, greenShift, blueShift};
    imgConvert(jpgSource(this), dst, bytesPerPixel, pitch, rgb, bits, shifts, 3, w, h);
    return 0;
}
