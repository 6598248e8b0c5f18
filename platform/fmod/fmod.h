#pragma once
// The sound library interface the game is written against: the FSOUND_* and
// FMUSIC_* calls it makes, answered by SDL2_mixer.
//
// - Samples are decoded whole into memory; streams and songs share the
//   mixer's single music slot (the game plays one track at a time).
// - 3-D channels are attenuated and panned by the layer itself in
//   FSOUND_Update, with the inverse-distance law (min/max distance, rolloff
//   factor) and the listener's position and orientation. Velocities are kept
//   but there is no Doppler shift.
// - Channel handles are never 0 and carry a generation, so a handle kept
//   after its sound ended or its channel was reused is ignored.
// - When no audio device opens, the layer runs silent: every call still
//   succeeds and handles behave as usual, nothing is mixed.
// - File names may be written with '\' as on Windows.

#include "platform/win32/w32_types.h"   // TRUE, FALSE

// Opaque handles, owned by the layer.
struct FSOUND_SAMPLE;
struct FSOUND_STREAM;
struct FMUSIC_MODULE;
struct FSOUND_DSPUNIT;

// Channel and sample indexes.
#define FSOUND_FREE       (-1)   // any free channel
#define FSOUND_UNMANAGED  (-2)   // sample owned by the caller, freed with FSOUND_Sample_Free
#define FSOUND_STEREOPAN  (-1)   // pan value: full volume in both speakers

// Mode bits of samples and streams.
#define FSOUND_LOOP_OFF    0x00000001
#define FSOUND_LOOP_NORMAL 0x00000002
#define FSOUND_8BITS       0x00000008
#define FSOUND_16BITS      0x00000010
#define FSOUND_MONO        0x00000020
#define FSOUND_STEREO      0x00000040
#define FSOUND_UNSIGNED    0x00000080
#define FSOUND_SIGNED      0x00000100
#define FSOUND_NORMAL      (FSOUND_16BITS | FSOUND_SIGNED | FSOUND_MONO)
#define FSOUND_2D          0x00002000

// Output set-up values.
#define FSOUND_OUTPUT_DSOUND              2
#define FSOUND_SPEAKERMODE_STEREO         4
#define FSOUND_INIT_STREAM_FROM_MAIN_THREAD 0x0200

// Set-up; the driver, hardware channel, speaker and window choices have no
// meaning over SDL2_mixer and are accepted as they come.
signed char FSOUND_SetOutput(int outputtype);
signed char FSOUND_SetDriver(int driver);
signed char FSOUND_SetMinHardwareChannels(int min);
void FSOUND_SetSpeakerMode(unsigned int speakermode);
signed char FSOUND_SetHWND(void* hwnd);
// Opens the mixer at mixrate Hz, stereo, with maxsoftwarechannels channels
// (at most 254). Returns TRUE also when it falls back to silent output.
signed char FSOUND_Init(int mixrate, int maxsoftwarechannels, unsigned int flags);
void FSOUND_Close();
// Once per frame: 3-D volume and pan of every playing channel; channels whose
// sound ended are freed (their handles go stale).
void FSOUND_Update();

// 3-D sound.
void FSOUND_3D_SetRolloffFactor(float rolloff);
// pos and vel may be null (left as they are); forward and top need not be
// unit length but must not be zero or parallel.
void FSOUND_3D_Listener_SetAttributes(const float* pos, const float* vel,
                                      float fx, float fy, float fz,
                                      float tx, float ty, float tz);
signed char FSOUND_3D_SetAttributes(int channel, const float* pos, const float* vel);

// Samples.
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* name, unsigned int mode,
                                  int offset, int length);
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);
signed char FSOUND_Sample_SetMinMaxDistance(FSOUND_SAMPLE* sample, float min, float max);

// Channels. Returns the channel handle, or -1.
int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, FSOUND_DSPUNIT* dsp,
                       signed char startpaused);
signed char FSOUND_SetPaused(int channel, signed char paused);
signed char FSOUND_SetVolume(int channel, int volume);   // 0 to 255
signed char FSOUND_SetPan(int channel, int pan);         // 0 left, 128 centre, 255 right, or STEREOPAN

// Streams.
FSOUND_STREAM* FSOUND_Stream_Open(const char* name, unsigned int mode, int offset, int length);
int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream);
signed char FSOUND_Stream_Stop(FSOUND_STREAM* stream);
signed char FSOUND_Stream_Close(FSOUND_STREAM* stream);

// Songs (module and MIDI music).
FMUSIC_MODULE* FMUSIC_LoadSong(const char* name);
signed char FMUSIC_PlaySong(FMUSIC_MODULE* mod);
signed char FMUSIC_StopSong(FMUSIC_MODULE* mod);
signed char FMUSIC_FreeSong(FMUSIC_MODULE* mod);
signed char FMUSIC_SetMasterVolume(FMUSIC_MODULE* mod, int volume);   // 0 to 256
void FMUSIC_SetReverb(signed char reverb);
