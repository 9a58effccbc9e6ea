// Sound handles over SDL audio: WAV files converted once at load, Ogg Vorbis
// kept as file bytes and decoded while playing, all mixed in the device
// callback. While loading in the background a handle's whole load (read,
// parse, conversion) runs on a worker thread of its own. Every change to a
// voice happens under the device lock.
#include <SDL.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/snd_mixer.h"
#include "platform/test_hooks.h"

namespace {

constexpr int SOUND_SLOTS = 1024;
constexpr long SOUND_FILE_LIMIT = 256L * 1024 * 1024;  // refuse absurd files
// The same bound on the sound once decoded to the output format (about 25
// minutes): a few bytes claiming hours at a tiny rate are refused at load.
constexpr uint64_t SOUND_DECODED_LIMIT = 256ull * 1024 * 1024;
// A WAV's conversion, its working buffer included, at most 32 MB: some three
// minutes of the output's stereo at its rate, far past the few seconds of any
// effect the game plays (its music is Ogg). A valid 60 KB file at 200 Hz once
// took 119 MB and most of a second to load.
constexpr uint64_t SOUND_WAV_CONVERSION_LIMIT = 32ull * 1024 * 1024;
constexpr uint64_t OUTPUT_FRAME_BYTES = sizeof(int16_t) * SND_OUTPUT_CHANNELS;
constexpr int DEVICE_BUFFER_FRAMES = 1024;
constexpr int RESAMPLE_PUT_BYTES = 512;  // small puts keep SDL's stream exact
constexpr int OGG_HOLE_RETRIES = 8;
constexpr int SND_MODE_LOOP = 3;
constexpr uint64_t WAV_CHUNK_HEADER_BYTES = 8;   // its four-letter id and its size
constexpr uint64_t WAV_FIRST_CHUNK_OFFSET = 12;  // after "RIFF", the size and "WAVE"
constexpr int LOADER_NICENESS = 5;               // the main thread runs the frames first

enum SoundKind { SOUND_NONE = 0, SOUND_WAV = 1, SOUND_OGG = 2 };
// A background load: none to do (loaded at once, or settled), queued for the
// worker, running (on the worker or on a thread that needs the sound now), done.
enum LoadState { LOAD_NONE, LOAD_QUEUED, LOAD_RUNNING, LOAD_DONE };

struct MemoryReader {
    const unsigned char* bytes;
    size_t size;
    size_t offset;
};

struct OggSource {
    MemoryReader reader;
    OggVorbis_File file;
    bool open;
    int channels;
    long rate;
    SDL_AudioStream* converter;  // only when the file is not 44100 Hz stereo
    bool converter_flushed;
};

// A WAV file's samples as read and their conversion as planned at load; the
// conversion may run on any thread, as it touches nothing else.
struct WavConversion {
    SDL_AudioCVT cvt;  // its buffer becomes the record's pcm
    Uint8* data;       // the file's samples, until converted
    Uint32 length;
    int frames;  // once converted
};

// All that a load writes; a background load writes nothing else, so the
// record's handle and the published voice stay the loading thread's.
struct SoundContent {
    int kind;                   // SOUND_NONE: not loaded, or its load failed
    int16_t* pcm;               // WAV, converted to the output format
    unsigned char* file_bytes;  // Ogg, the whole file
    OggSource ogg;
    WavConversion wav;
};

struct SoundRecord {
    int handle;  // 0: free slot
    char* path;  // while loading in the background
    SoundContent content;
};

SoundRecord records[SOUND_SLOTS];
SndVoice voices[SOUND_SLOTS];
int next_handle = 1;
int load_mode = 0;
SDL_AudioDeviceID device = 0;

// ---- device lock ------------------------------------------------------------

void lock_voices() {
    if (device) SDL_LockAudioDevice(device);
}

void unlock_voices() {
    if (device) SDL_UnlockAudioDevice(device);
}

// Set at the device thread's first callback, once it is past its start
// (where SDL reads its hints); tests hold it back to stand for a late start.
std::atomic<bool> device_thread_started{false};
std::atomic<bool> device_thread_start_held{false};
std::atomic<int> device_thread_waiters{0};

// SDL holds the device lock while it runs the callback.
void SDLCALL audio_callback(void*, Uint8* stream, int length) {
    if (!device_thread_started.load(std::memory_order_relaxed) &&
        !device_thread_start_held.load(std::memory_order_relaxed)) {
        device_thread_started.store(true, std::memory_order_release);
    }
    snd_mix(voices, SOUND_SLOTS, reinterpret_cast<int16_t*>(stream),
            length / static_cast<int>(sizeof(int16_t) * SND_OUTPUT_CHANNELS));
}

// ---- Ogg over memory --------------------------------------------------------

size_t memory_read(void* out, size_t size, size_t count, void* source) {
    MemoryReader* reader = static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    const size_t left = reader->size - reader->offset;
    size_t items = left / size;
    if (items > count) items = count;
    std::memcpy(out, reader->bytes + reader->offset, items * size);
    reader->offset += items * size;
    return items;
}

int memory_seek(void* source, ogg_int64_t offset, int whence) {
    MemoryReader* reader = static_cast<MemoryReader*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(reader->offset);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(reader->size);
    else if (whence != SEEK_SET)
        return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(reader->size)) return -1;
    reader->offset = static_cast<size_t>(target);
    return 0;
}

long memory_tell(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->offset); }

int memory_close(void*) { return 0; }

const int OGG_BIG_ENDIAN = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;

// Decoded bytes in the file's own format; 0 at the end (or on a broken stream).
int ogg_decode(OggSource& ogg, char* out, int bytes) {
    for (int tries = 0; tries < OGG_HOLE_RETRIES; ++tries) {
        int section = 0;
        const long got = ov_read(&ogg.file, out, bytes, OGG_BIG_ENDIAN, 2, 1, &section);
        if (got >= 0) return static_cast<int>(got);
        if (got != OV_HOLE) return 0;
    }
    return 0;
}

int read_converted(OggSource& ogg, int16_t* stereo, int max_frames) {
    const int wanted_bytes = max_frames * static_cast<int>(sizeof(int16_t)) * SND_OUTPUT_CHANNELS;
    char chunk[RESAMPLE_PUT_BYTES];
    while (SDL_AudioStreamAvailable(ogg.converter) < wanted_bytes && !ogg.converter_flushed) {
        const int got = ogg_decode(ogg, chunk, sizeof chunk);
        if (got > 0) {
            SDL_AudioStreamPut(ogg.converter, chunk, got);
        } else {
            SDL_AudioStreamFlush(ogg.converter);
            ogg.converter_flushed = true;
        }
    }
    const int got = SDL_AudioStreamGet(ogg.converter, stereo, wanted_bytes);
    return got > 0 ? got / static_cast<int>(sizeof(int16_t) * SND_OUTPUT_CHANNELS) : 0;
}

int ogg_read(void* source, int16_t* stereo, int max_frames) {
    OggSource& ogg = *static_cast<OggSource*>(source);
    if (ogg.converter) return read_converted(ogg, stereo, max_frames);
    const int frame_bytes = static_cast<int>(sizeof(int16_t)) * SND_OUTPUT_CHANNELS;
    const int got = ogg_decode(ogg, reinterpret_cast<char*>(stereo), max_frames * frame_bytes);
    return got / frame_bytes;
}

void ogg_rewind(void* source) {
    OggSource& ogg = *static_cast<OggSource*>(source);
    ov_pcm_seek(&ogg.file, 0);
    if (ogg.converter) SDL_AudioStreamClear(ogg.converter);
    ogg.converter_flushed = false;
}

// The length the stream claims, in output frames, is checked before any play.
bool ogg_length_fits(OggSource& ogg) {
    const ogg_int64_t frames = ov_pcm_total(&ogg.file, -1);
    if (frames < 0) return false;
    const double output_frames = static_cast<double>(frames) * SND_OUTPUT_RATE / static_cast<double>(ogg.rate);
    return output_frames * OUTPUT_FRAME_BYTES <= static_cast<double>(SOUND_DECODED_LIMIT);
}

bool open_ogg(SoundContent& record, unsigned char* bytes, size_t size) {
    OggSource& ogg = record.ogg;
    ogg = OggSource{{bytes, size, 0}, {}, false, 0, 0, nullptr, false};
    const ov_callbacks callbacks = {memory_read, memory_seek, memory_close, memory_tell};
    if (ov_open_callbacks(&ogg.reader, &ogg.file, nullptr, 0, callbacks) != 0) return false;
    ogg.open = true;
    const vorbis_info* info = ov_info(&ogg.file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) return false;
    ogg.channels = info->channels;
    ogg.rate = info->rate;
    if (!ogg_length_fits(ogg)) return false;
    if (ogg.channels != SND_OUTPUT_CHANNELS || ogg.rate != SND_OUTPUT_RATE) {
        ogg.converter = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(ogg.channels), static_cast<int>(ogg.rate),
                                           AUDIO_S16SYS, SND_OUTPUT_CHANNELS, SND_OUTPUT_RATE);
        if (!ogg.converter) return false;
    }
    record.kind = SOUND_OGG;
    return true;
}

// ---- WAV ------------------------------------------------------------------

uint32_t read_u32_le(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// A RIFF WAVE file whose chunks, up to the samples, each lie within the file:
// SDL's reader takes a chunk's claimed size for the memory to ask for, and a
// few bytes claiming 4 GB would make it allocate that much first. A RIFF size
// of 0 (a writer that never went back to fill it in) is left to SDL.
bool wav_chunks_fit(const unsigned char* bytes, size_t size) {
    if (size < WAV_FIRST_CHUNK_OFFSET || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return false;
    }
    const uint64_t riff_size = read_u32_le(bytes + 4);
    if (riff_size > size - WAV_CHUNK_HEADER_BYTES) return false;
    uint64_t at = WAV_FIRST_CHUNK_OFFSET;
    while (at + WAV_CHUNK_HEADER_BYTES <= size) {
        const uint64_t chunk_size = read_u32_le(bytes + at + 4);
        const bool samples = std::memcmp(bytes + at, "data", 4) == 0;
        at += WAV_CHUNK_HEADER_BYTES;
        if (chunk_size > size - at) return false;
        if (samples) return true;             // SDL reads no further
        at += chunk_size + (chunk_size & 1);  // a chunk of odd size is padded to even
    }
    return false;  // no samples
}

// Reads the file's format and samples and plans their conversion: false for
// a file it cannot play. The conversion itself is convert_wav's.
bool read_wav(SoundContent& record, const unsigned char* bytes, size_t size) {
    if (!wav_chunks_fit(bytes, size)) return false;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!stream) return false;
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(stream, 1, &format, &data, &length)) return false;
    SDL_AudioCVT& cvt = record.wav.cvt;
    // SDL converts in int lengths, and a tiny sample rate blows a few bytes up
    // a million times: a file whose working buffer would outgrow the
    // conversion's bound (well below an int) is refused.
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, SND_OUTPUT_CHANNELS,
                          SND_OUTPUT_RATE) < 0 ||
        length > static_cast<Uint32>(SOUND_FILE_LIMIT) ||
        static_cast<uint64_t>(length) * static_cast<uint64_t>(cvt.len_mult > 0 ? cvt.len_mult : 1) >
            SOUND_WAV_CONVERSION_LIMIT) {
        SDL_FreeWAV(data);
        return false;
    }
    cvt.len = static_cast<int>(length);
    record.kind = SOUND_WAV;
    record.wav.data = data;
    record.wav.length = length;
    return true;
}

// The samples read_wav kept, converted into a buffer of the record's own
// (its pcm); false when there is no memory or SDL's conversion fails. On
// the sound worker the calling thread neither maps nor faults in the big
// buffer.
bool convert_wav(WavConversion& wav, int16_t** pcm) {
    SDL_AudioCVT& cvt = wav.cvt;
    const size_t growth = static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1);
    cvt.buf = static_cast<Uint8*>(std::malloc(wav.length * growth + 4));
    *pcm = reinterpret_cast<int16_t*>(cvt.buf);
    // An empty data chunk may come without a buffer.
    if (cvt.buf && wav.length > 0) std::memcpy(cvt.buf, wav.data, wav.length);
    SDL_FreeWAV(wav.data);
    wav.data = nullptr;
    if (!cvt.buf || (cvt.needed && SDL_ConvertAudio(&cvt) != 0)) return false;
    const int bytes_out = cvt.needed ? cvt.len_cvt : cvt.len;
    wav.frames = bytes_out / static_cast<int>(sizeof(int16_t) * SND_OUTPUT_CHANNELS);
    return true;
}

// ---- loading a file ---------------------------------------------------------

// The whole file; an empty one holds no sound either.
unsigned char* read_sound_file(const char* path, size_t* size) {
    long length = 0;
    unsigned char* bytes = file_read_whole(path, SOUND_FILE_LIMIT, &length);
    if (bytes && length == 0) {
        std::free(bytes);
        bytes = nullptr;
        errno = ENODATA;
    }
    *size = static_cast<size_t>(length);
    return bytes;
}

// The file's bytes, or null once standard error has said why there are none.
unsigned char* read_reported(const char* path, size_t* size) {
    unsigned char* bytes = read_sound_file(path, size);
    if (!bytes) file_report_unreadable("sound", path, errno == ENODATA ? "empty" : file_error_text(errno));
    return bytes;
}

void release_content(SoundContent& content) {
    if (content.ogg.open) ov_clear(&content.ogg.file);
    if (content.ogg.converter) SDL_FreeAudioStream(content.ogg.converter);
    SDL_FreeWAV(content.wav.data);
    std::free(content.pcm);
    std::free(content.file_bytes);
    content = SoundContent{};
}

// Takes the file bytes: an Ogg keeps them for decoding, a WAV frees them once
// read. The samples join the record's voice once loaded (join_samples).
bool decode_into(SoundContent& content, unsigned char* bytes, size_t size) {
    if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) {
        content.file_bytes = bytes;
        return open_ogg(content, bytes, size);
    }
    const bool read = read_wav(content, bytes, size);
    std::free(bytes);
    return read;
}

void report_unplayable(const char* path) {
    file_report_unreadable("sound", path, "not a WAV or Ogg Vorbis file it can play");
}

// Parses the bytes (taking them) and converts a WAV; false, with the content
// left empty and standard error told, for a file it cannot play.
bool decode_reported(SoundContent& content, unsigned char* bytes, size_t size, const char* path) {
    const bool loaded =
        decode_into(content, bytes, size) && (content.kind != SOUND_WAV || convert_wav(content.wav, &content.pcm));
    if (!loaded) {
        release_content(content);
        report_unplayable(path);
    }
    return loaded;
}

// The loaded samples' source joins the voice; what was set on the voice
// meanwhile (its volume) is kept. A content that failed to load adds nothing.
void join_samples(SndVoice& voice, SoundContent& content) {
    if (content.kind == SOUND_OGG) {
        voice.read = ogg_read;
        voice.rewind = ogg_rewind;
        voice.source = &content.ogg;
    } else if (content.kind == SOUND_WAV) {
        voice.pcm = content.pcm;
        voice.frames = content.wav.frames;
    }
}

SndVoice silent_voice() {
    SndVoice voice = SndVoice{};
    voice.volume = SND_VOLUME_MAX;
    return voice;
}

// ---- loading in the background ----------------------------------------------

// The queued background loads (record slots in load order) and their worker.
// A slot deleted or loaded elsewhere while queued is skipped when its turn
// comes; a full ring loads on the calling thread instead. Each slot's
// LoadState is kept here, under the lock, apart from its record.
struct LoadQueue {
    std::mutex lock;
    std::condition_variable work_ready, work_done;
    std::thread worker;
    pid_t started_in;  // the process whose worker it is
    bool started;
    bool stopping;
    bool paused;  // tests: the worker holds the load it took, before it opens the file
    bool held;    // snd_hold_background_loads: the worker begins no load
    int states[SOUND_SLOTS];
    int slots[SOUND_SLOTS];
    int head;
    int count;
    int waiting;  // threads waiting for a running load (platform_test_sound_loads_waited_on)
};
// Never destroyed: a program that ends without sys_end leaves its worker
// waiting on the queue, which must outlive it.
LoadQueue& loads = *new LoadQueue();
bool loading_in_background = false;

// Runs a queued load with the queue unlocked; held on entry and exit. The
// load writes only the record's content (its handle and voice stay the
// calling thread's); a file it cannot load leaves the content empty.
void run_load(std::unique_lock<std::mutex>& held, int slot, bool on_worker) {
    loads.states[slot] = LOAD_RUNNING;
    if (on_worker) loads.work_ready.wait(held, [] { return !loads.paused || loads.stopping; });
    held.unlock();
    SoundRecord& record = records[slot];
    size_t size = 0;
    unsigned char* bytes = read_reported(record.path, &size);
    if (bytes) decode_reported(record.content, bytes, size, record.path);
    held.lock();
    loads.states[slot] = LOAD_DONE;
    loads.work_done.notify_all();
}

// A thread of our own, not SDL's: SDL's per-thread state (the error a failed
// read or conversion sets) is released as it ends.
void load_worker() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), LOADER_NICENESS);
    std::unique_lock<std::mutex> held(loads.lock);
    for (;;) {
        loads.work_ready.wait(held, [] { return loads.stopping || (loads.count > 0 && !loads.held); });
        if (loads.stopping) break;
        const int slot = loads.slots[loads.head];
        loads.head = (loads.head + 1) % SOUND_SLOTS;
        --loads.count;
        if (loads.states[slot] == LOAD_QUEUED) run_load(held, slot, true);
    }
    held.unlock();
    SDL_TLSCleanup();
}

// With the queue locked; false when the system refuses the thread.
bool start_load_worker_locked() {
    if (loads.started) return true;
    try {
        loads.worker = std::thread(load_worker);
    } catch (const std::system_error&) {
        return false;
    }
    loads.started = true;
    loads.started_in = getpid();
    return true;
}

// False when the load cannot be queued (then the caller loads).
bool queue_load(int slot, const char* path) {
    char* copy = strdup(path);
    if (!copy) return false;
    std::lock_guard<std::mutex> held(loads.lock);
    if (loads.count == SOUND_SLOTS || !start_load_worker_locked()) {
        std::free(copy);
        return false;
    }
    records[slot].path = copy;
    loads.states[slot] = LOAD_QUEUED;
    loads.slots[(loads.head + loads.count) % SOUND_SLOTS] = slot;
    ++loads.count;
    // A held worker begins nothing: the hold's end wakes it, not each load
    // queued at the boot.
    if (!loads.held) loads.work_ready.notify_one();
    return true;
}

// Whether the record had a background load, now done; one still queued is
// dropped when `needed` is false, and loaded here when it is true (no need to
// wait for the worker to come to it); one running is waited for.
bool end_load(int slot, bool needed) {
    std::unique_lock<std::mutex> held(loads.lock);
    int& state = loads.states[slot];
    if (state == LOAD_NONE) return false;
    if (state == LOAD_QUEUED) {
        if (!needed) {
            state = LOAD_NONE;
            return false;
        }
        run_load(held, slot, false);
    }
    ++loads.waiting;
    loads.work_done.wait(held, [&state] { return state == LOAD_DONE; });
    --loads.waiting;
    state = LOAD_NONE;
    return true;
}

// A forked copy has no worker of its own to end (its parent's is not there).
// Loads still queued stay queued: the next use of their handles loads them.
void stop_load_worker() {
    platform_join_start_up_threads();  // it may be starting the worker
    {
        std::lock_guard<std::mutex> held(loads.lock);
        if (!loads.started) return;
        loads.stopping = true;
    }
    loads.work_ready.notify_all();
    if (loads.started_in == getpid())
        loads.worker.join();
    else
        new (&loads.worker) std::thread();  // forgotten, not destroyed: it is joinable
    std::lock_guard<std::mutex> held(loads.lock);
    loads.started = false;
    loads.stopping = false;
}

// ---- records ----------------------------------------------------------------

// A load still in the background is dropped or waited for first.
void free_record(SoundRecord& record) {
    end_load(static_cast<int>(&record - records), false);
    release_content(record.content);
    std::free(record.path);
    record = SoundRecord{};
}

int slot_of(int handle) {
    if (handle <= 0) return -1;
    const int slot = (handle - 1) % SOUND_SLOTS;
    return records[slot].handle == handle ? slot : -1;
}

// Handles count up and are never reused; the slot is the handle modulo the
// table size, skipping slots still held by older handles.
int claim_handle() {
    for (int tries = 0; tries < SOUND_SLOTS && next_handle > 0; ++tries) {
        const int handle = next_handle++;
        if (records[(handle - 1) % SOUND_SLOTS].handle == 0) return handle;
    }
    return -1;
}

// A handle loading in the background gets its samples first, loaded here if
// the worker has not begun; one whose load failed stays a handle that plays
// nothing (its content empty).
void settle_load(int slot) {
    SoundRecord& record = records[slot];
    if (!end_load(slot, true)) return;
    std::free(record.path);
    record.path = nullptr;
    lock_voices();
    join_samples(voices[slot], record.content);
    unlock_voices();
}

// The handle, claimed with a silent voice and its whole load queued; 0 when
// the load cannot be queued (then the caller loads it at once). It cannot be
// -1 for a bad file: nothing has read the file yet. A file that then fails to
// load is named on standard error where it fails, in the words a load at once
// uses, and its handle plays nothing.
int load_in_background(const char* path) {
    const int handle = claim_handle();
    if (handle < 0) return 0;
    const int slot = (handle - 1) % SOUND_SLOTS;
    records[slot] = SoundRecord{};
    if (!queue_load(slot, path)) return 0;
    records[slot].handle = handle;
    lock_voices();
    voices[slot] = silent_voice();
    unlock_voices();
    return handle;
}

// Reads, parses and converts the file here: -1 (and standard error told) for
// a file it cannot load.
int load_at_once(const char* path) {
    size_t size = 0;
    unsigned char* bytes = read_reported(path, &size);
    if (!bytes) return -1;
    const int handle = claim_handle();
    if (handle < 0) {
        std::free(bytes);
        return -1;
    }
    const int slot = (handle - 1) % SOUND_SLOTS;
    SoundRecord& record = records[slot];
    record = SoundRecord{};
    if (!decode_reported(record.content, bytes, size, path)) return -1;
    record.handle = handle;
    SndVoice voice = silent_voice();
    join_samples(voice, record.content);
    lock_voices();
    voices[slot] = voice;
    unlock_voices();
    return handle;
}

}  // namespace

int snd_convert_in_background(int on) {
    loading_in_background = on != 0;
    return 0;
}

// The frame loop lets go twice a frame: the worker is woken only when a hold ends.
int snd_hold_background_loads(int on) {
    std::lock_guard<std::mutex> held(loads.lock);
    const bool ending = loads.held && on == 0;
    loads.held = on != 0;
    if (ending) loads.work_ready.notify_all();
    return 0;
}

bool snd_background_loads_held() {
    std::lock_guard<std::mutex> held(loads.lock);
    return loads.held;
}

void platform_test_pause_sound_conversions(bool on) {
    {
        std::lock_guard<std::mutex> held(loads.lock);
        loads.paused = on;
    }
    loads.work_ready.notify_all();
}

int platform_test_sound_conversions_running() {
    std::lock_guard<std::mutex> held(loads.lock);
    int running = 0;
    for (int state : loads.states) running += state == LOAD_RUNNING ? 1 : 0;
    return running;
}

int platform_test_sound_loads_waited_on() {
    std::lock_guard<std::mutex> held(loads.lock);
    return loads.waiting;
}

void platform_test_close_audio_device() { platform_audio_close(); }

void snd_start_load_worker_aside() {
    std::lock_guard<std::mutex> held(loads.lock);
    start_load_worker_locked();
}

void snd_finish_background_conversions() {
    for (int slot = 0; slot < SOUND_SLOTS; ++slot) {
        if (records[slot].handle) settle_load(slot);
    }
    stop_load_worker();
}

// Every mode keeps the file in memory; the mode is only remembered.
int snd_set_load_mode(int mode) {
    load_mode = mode;
    return 0;
}

int snd_load(const char* path, int, int) {
    platform_log_sound_load(path ? path : "");
    if (!path) return -1;
    if (loading_in_background) {
        const int handle = load_in_background(path);
        if (handle > 0) return handle;
    }
    return load_at_once(path);
}

// Any other mode plays once, like mode 1; play always begins at the start.
int snd_play(int handle, int mode, int) {
    const int slot = slot_of(handle);
    if (slot < 0) return -1;
    settle_load(slot);
    SoundContent& content = records[slot].content;
    if (content.kind == SOUND_NONE) return -1;  // its background load failed
    lock_voices();
    SndVoice& voice = voices[slot];
    voice.position = 0;
    if (content.kind == SOUND_OGG) ogg_rewind(&content.ogg);
    voice.loop = mode == SND_MODE_LOOP;
    voice.playing = true;
    unlock_voices();
    return 0;
}

// Stopping, asking and the volume touch only the voice, which a background
// load never writes: they need not wait for it (the start-up sets each
// effect's volume right after its load).
int snd_stop(int handle) {
    const int slot = slot_of(handle);
    if (slot < 0) return -1;
    lock_voices();
    voices[slot].playing = false;
    unlock_voices();
    return 0;
}

int snd_is_playing(int handle) {
    const int slot = slot_of(handle);
    if (slot < 0) return -1;
    lock_voices();
    const bool playing = voices[slot].playing;
    unlock_voices();
    return playing ? 1 : 0;
}

int snd_set_volume(int volume, int handle) {
    const int slot = slot_of(handle);
    if (slot < 0) return -1;
    if (volume < 0) volume = 0;
    if (volume > SND_VOLUME_MAX) volume = SND_VOLUME_MAX;
    lock_voices();
    voices[slot].volume = volume;
    unlock_voices();
    return 0;
}

int snd_delete(int handle) {
    const int slot = slot_of(handle);
    if (slot < 0) return -1;
    lock_voices();
    voices[slot] = SndVoice{};
    unlock_voices();
    free_record(records[slot]);
    return 0;
}

int snd_delete_all() {
    for (int slot = 0; slot < SOUND_SLOTS; ++slot) {
        if (records[slot].handle) snd_delete(records[slot].handle);
    }
    return 0;
}

void snd_mix_all_voices(int16_t* out, int frames) {
    if (!out || frames <= 0) return;
    lock_voices();
    snd_mix(voices, SOUND_SLOTS, out, frames);
    unlock_voices();
}

// ---- the device -----------------------------------------------------------

namespace {

SDL_AudioDeviceID open_output_device() {
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = SND_OUTPUT_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = SND_OUTPUT_CHANNELS;
    want.samples = DEVICE_BUFFER_FRAMES;
    want.callback = audio_callback;
    SDL_AudioSpec have;
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

constexpr int REASON_CAPACITY = 256;

// The chosen driver's device, with the sound libraries' own complaints kept
// off standard error; false with SDL's reason when none opens.
bool open_real_device(char* reason) {
    const int quiet = platform_quiet_stderr_begin();
    bool ready = SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (ready) {
        device = open_output_device();
        ready = device != 0;
    }
    platform_quiet_stderr_end(quiet);
    if (!ready) std::snprintf(reason, REASON_CAPACITY, "%s", SDL_GetError());
    return ready;
}

// SDL's dummy driver: sounds still play and end in real time, unheard.
bool open_dummy_device() {
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        SDL_AudioQuit();  // the subsystem stays counted, so SDL_Quit still ends it
        if (SDL_AudioInit("dummy") != 0) return false;
    } else {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!started) return false;
    }
    device = open_output_device();
    return device != 0;
}

}  // namespace

// Without a sound device the game says so in one line and plays silently.
int platform_audio_open() {
    if (device) return 0;
    char reason[REASON_CAPACITY] = "";
    if (!open_real_device(reason)) {
        std::fprintf(stderr, "Sound is off: no sound device could be opened (%s)\n", reason);
        if (!open_dummy_device()) return -1;
    }
    SDL_PauseAudioDevice(device, 0);
    return 0;
}

// The load worker ends with the device (the next background load starts it
// again); loads it left queued run where their handles are next used.
void platform_audio_close() {
    stop_load_worker();
    snd_hold_background_loads(0);  // a hold ends with the device
    if (!device) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    device_thread_started.store(false, std::memory_order_relaxed);
}

bool platform_audio_wait_for_device_thread(int bound_ms) {
    if (!device) return true;
    device_thread_waiters.fetch_add(1);
    const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(bound_ms);
    while (!device_thread_started.load(std::memory_order_acquire) && SDL_GetTicks64() < until) SDL_Delay(1);
    device_thread_waiters.fetch_sub(1);
    return device_thread_started.load(std::memory_order_acquire);
}

void platform_test_hold_sound_device_thread_start(bool on) { device_thread_start_held.store(on); }
bool platform_test_waiting_for_sound_device_thread() { return device_thread_waiters.load() > 0; }
