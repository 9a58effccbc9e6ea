// Ogg Vorbis encoding of float samples, for the stand-in data generator and
// the tests that need an Ogg file. Not part of the game.
#pragma once

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cstdint>
#include <vector>

// Encodes `frames` frames of interleaved float samples (-1..1) as one Ogg
// Vorbis stream; an empty result when the encoder refuses the format.
inline std::vector<uint8_t> encode_ogg_vorbis(const float* samples, int frames, int channels, int rate, float quality,
                                              int serial = 1) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_page page;
    auto append_page = [&out, &page] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    while (ogg_stream_flush(&stream, &page)) append_page();

    constexpr int CHUNK_FRAMES = 1024;
    ogg_packet packet;
    for (int done = 0;;) {
        const int count = frames - done < CHUNK_FRAMES ? frames - done : CHUNK_FRAMES;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c];
            }
        }
        vorbis_analysis_wrote(&dsp, count);  // 0 marks the end of the stream
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) append_page();
            }
        }
        if (count <= 0) break;
        done += count;
    }
    while (ogg_stream_flush(&stream, &page)) append_page();

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
