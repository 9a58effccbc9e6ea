/* A plain program over libvorbisfile alone, outside the game: the Ogg file is
 * opened from memory as the game opens it (ov_open_callbacks), decoded when
 * it opens, and cleared. Under LeakSanitizer it shows whose a leak is:
 *   vorbis_open_check <file>           a file the library fails to open must
 *                                      leave nothing (the library's own leak
 *                                      on a broken chained file shows here)
 *   vorbis_open_check <file> --no-clear  a file that opens, never cleared: the
 *                                      caller's leak, which the fuzz runs'
 *                                      suppressions must still report
 * Exit status 0 when opened, 3 when the library refused the file. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vorbis/vorbisfile.h>

typedef struct {
    unsigned char* bytes;
    size_t size, at;
} Reader;

static size_t reader_read(void* out, size_t size, size_t count, void* source) {
    Reader* r = source;
    if (size == 0) return 0;
    size_t items = (r->size - r->at) / size;
    if (items > count) items = count;
    memcpy(out, r->bytes + r->at, items * size);
    r->at += items * size;
    return items;
}

static int reader_seek(void* source, ogg_int64_t offset, int whence) {
    Reader* r = source;
    const ogg_int64_t base = whence == SEEK_CUR ? (ogg_int64_t)r->at : whence == SEEK_END ? (ogg_int64_t)r->size : 0;
    if (base + offset < 0 || base + offset > (ogg_int64_t)r->size) return -1;
    r->at = (size_t)(base + offset);
    return 0;
}

static long reader_tell(void* source) { return (long)((Reader*)source)->at; }

static int reader_close(void* source) {
    (void)source;
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    FILE* file = fopen(argv[1], "rb");
    if (!file) return 2;
    static unsigned char bytes[1 << 20];
    Reader reader = {bytes, fread(bytes, 1, sizeof bytes, file), 0};
    fclose(file);
    OggVorbis_File vf;
    const ov_callbacks callbacks = {reader_read, reader_seek, reader_close, reader_tell};
    if (ov_open_callbacks(&reader, &vf, NULL, 0, callbacks) != 0) return 3;
    char pcm[4096];
    int section = 0;
    for (int holes = 0; holes < 8;) {
        const long got = ov_read(&vf, pcm, sizeof pcm, 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) ++holes;
    }
    if (argc < 3 || strcmp(argv[2], "--no-clear") != 0) ov_clear(&vf);
    return 0;
}
