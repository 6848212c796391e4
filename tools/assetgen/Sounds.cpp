// The 18 sounds: short synthesized effects and two seamless looping tunes.
#include "Pack.h"

#include <vector>

namespace assetgen {

namespace {

// Times are in beats from the start of the tune; loopTune turns them into seconds. At 120 bpm a
// beat is 0.5 s, so {17, 84, 1} starts at 8.5 s.
struct Note {
    float beat;
    int midi;
    float beats;
};

// A looping tune: melody plucks, bass, soft chord pad and a light shaker, with
// every tail wrapped to the start so the loop has no seam.
Pcm loopTune(float bpm, int bars, const std::vector<Note>& melody, const std::vector<std::vector<int>>& chords,
             float melodyGain) {
    const float beat = 60.0f / bpm;
    // Four beats to a bar: six bars at 120 bpm make 12 s, four bars at 96 bpm make 10 s.
    Pcm pcm(beat * 4 * static_cast<float>(bars));
    // Plucks ring 0.6 s past their written length. The last title note starts at 11.5 s and runs
    // 1.1 s, so 0.6 s of it passes the 12 s end and has to wrap.
    for (const Note& n : melody) addPluck(pcm, midi(n.midi), n.beat * beat, n.beats * beat + 0.6f, melodyGain, true);
    for (int bar = 0; bar < bars; ++bar) {
        // The chord list repeats when there are more bars than chords. It must not be empty, or
        // the modulo divides by zero.
        const auto& chord = chords[static_cast<size_t>(bar) % chords.size()];
        const float t0 = static_cast<float>(bar) * 4 * beat;
        // Bass notes fall on the first and third beats. At 1.9 beats long, each stops a tenth of a
        // beat before the next.
        for (int b = 0; b < 4; b += 2) {
            Tone bass;
            // The bass takes the first note listed in the chord, an octave down, so the order
            // inside a chord matters: {53, 57, 62} gives 41.
            bass.freq = midi(chord[0] - 12);
            bass.start = t0 + static_cast<float>(b) * beat;
            bass.length = beat * 1.9f;
            bass.gain = 0.32f;
            bass.attack = 0.01f;
            bass.decay = 2.5f;
            bass.wave = Wave::Triangle;
            bass.wrap = true;
            addTone(pcm, bass);
        }
        for (int note : chord) {
            Tone pad;
            pad.freq = midi(note);
            pad.start = t0;
            pad.length = beat * 4;
            pad.gain = 0.05f;
            pad.attack = 0.25f;
            pad.decay = 0.4f;
            pad.wrap = true;
            addTone(pcm, pad);
        }
        for (int h = 0; h < 8; ++h) {
            // Hits come every half beat but sit a quarter beat late: at 120 bpm the first is at
            // 0.125 s, the next at 0.375 s. Odd hits are louder, and bar * 8 + h gives each hit
            // its own number, 0 to 47 over six bars.
            addNoise(pcm, t0 + (static_cast<float>(h) + 0.5f) * beat / 2, 0.06f, h % 2 ? 0.05f : 0.035f, 0.95f,
                     static_cast<uint32_t>(bar * 8 + h), 60.0f);
        }
    }
    normalize(pcm, 0.7f, false);
    return pcm;
}

Pcm titleTune() {
    const std::vector<Note> melody = {
        {0, 76, .5f},     {.5f, 79, .5f}, {1, 81, .5f},     {1.5f, 79, .5f},  {2, 76, 1},       {3, 74, .5f},
        {3.5f, 72, .5f},  {4, 72, .5f},   {4.5f, 76, .5f},  {5, 81, 1},       {6, 79, .5f},     {6.5f, 76, .5f},
        {7, 74, 1},       {8, 72, .5f},   {8.5f, 74, .5f},  {9, 77, .5f},     {9.5f, 81, .5f},  {10, 79, .5f},
        {10.5f, 77, .5f}, {11, 74, .5f},  {11.5f, 72, .5f}, {12, 74, 1},      {13, 79, 1},      {14, 71, .5f},
        {14.5f, 74, .5f}, {15, 79, 1},    {16, 76, .5f},    {16.5f, 79, .5f}, {17, 84, 1},      {18, 83, .5f},
        {18.5f, 79, .5f}, {19, 81, .5f},  {19.5f, 79, .5f}, {20, 77, .5f},    {20.5f, 81, .5f}, {21, 79, .5f},
        {21.5f, 77, .5f}, {22, 76, .5f},  {22.5f, 74, .5f}, {23, 71, 1},
    };
    const std::vector<std::vector<int>> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60},
                                                  {55, 59, 62}, {60, 64, 67}, {53, 57, 62}};
    // Six bars are 24 beats, and the last note starts on beat 23 and lasts one, so the melody
    // fills the loop exactly. To change the length, change the melody, bar count and chord list
    // together.
    return loopTune(120, 6, melody, chords, 0.42f);
}

Pcm stageSelectTune() {
    const std::vector<Note> melody = {
        {0, 65, .5f},    {.5f, 69, .5f},   {1, 72, .5f},    {1.5f, 69, .5f},  {2, 77, 1},      {3, 76, .5f},
        {3.5f, 74, .5f}, {4, 74, .5f},     {4.5f, 69, .5f}, {5, 65, .5f},     {5.5f, 69, .5f}, {6, 74, 1.5f},
        {7.5f, 72, .5f}, {8, 70, .5f},     {8.5f, 74, .5f}, {9, 77, .5f},     {9.5f, 74, .5f}, {10, 79, 1},
        {11, 77, .5f},   {11.5f, 74, .5f}, {12, 72, .5f},   {12.5f, 76, .5f}, {13, 79, .5f},   {13.5f, 76, .5f},
        {14, 72, 1},     {15, 67, 1},
    };
    const std::vector<std::vector<int>> chords = {{53, 57, 60}, {50, 53, 57}, {58, 62, 65}, {60, 64, 67}};
    return loopTune(96, 4, melody, chords, 0.38f);
}

// Lets body mix its voices into an empty buffer of the given length, then normalizes once they are
// all in. body runs before effect returns, so holding it by reference is enough.
Pcm effect(float seconds, const std::function<void(Pcm&)>& body, float peak = 0.8f) {
    Pcm pcm(seconds);
    body(pcm);
    normalize(pcm, peak);
    return pcm;
}

}  // namespace

// Each entry pairs an output path with a function that builds the samples. These functions capture
// nothing and share no state, so one can be changed without touching the others.
void addSounds(Pack& pack) {
    pack.sound("sound/title.ogg", titleTune, 0.0f);
    pack.sound("sound/stage_select.ogg", stageSelectTune, 0.0f);

    pack.sound("sound/button_common.ogg", [] {
        return effect(0.12f, [](Pcm& p) {
            // The values fill Tone in order: frequency, second frequency (0 where there is just
            // one), start, length, gain, attack, decay, wave and wrap. Effects play once, so wrap
            // is false.
            addTone(p, {600, 1150, 0, 0.09f, 0.6f, 0.002f, 35, Wave::Sine, false});
            addTone(p, {1800, 0, 0, 0.03f, 0.12f, 0.001f, 90, Wave::Sine, false});
        });
    });
    pack.sound("sound/button_numpad.ogg", [] {
        return effect(0.12f, [](Pcm& p) {
            addTone(p, {520, 480, 0, 0.1f, 0.6f, 0.001f, 38, Wave::Sine, false});
            addTone(p, {1560, 0, 0, 0.05f, 0.2f, 0.001f, 70, Wave::Sine, false});
            addNoise(p, 0, 0.02f, 0.15f, 0.7f, 11, 120);
        });
    });
    pack.sound("sound/erase.ogg", [] {
        return effect(0.26f, [](Pcm& p) {
            addNoise(p, 0, 0.25f, 0.7f, 0.85f, 21, 9, 0.25f);
            addTone(p, {420, 210, 0, 0.2f, 0.25f, 0.01f, 10, Wave::Triangle, false});
        });
    });
    pack.sound("sound/hint.ogg", [] {
        return effect(1.2f, [](Pcm& p) {
            const int notes[] = {84, 88, 91, 96};
            for (int i = 0; i < 4; ++i) addBell(p, midi(notes[i]), 0.08f * static_cast<float>(i), 1.0f, 0.3f);
        });
    });
    pack.sound("sound/memo.ogg", [] {
        return effect(0.09f, [](Pcm& p) {
            addNoise(p, 0, 0.06f, 0.5f, 0.95f, 31, 55);
            addTone(p, {2400, 0, 0, 0.03f, 0.25f, 0.001f, 120, Wave::Sine, false});
        });
    });
    pack.sound("sound/cursor.ogg", [] {
        return effect(
            0.06f,
            [](Pcm& p) {
                addTone(p, {1400, 1300, 0, 0.05f, 0.5f, 0.001f, 80, Wave::Sine, false});
            },
            0.45f);
    });
    pack.sound("sound/d_check.ogg", [] {
        return effect(
            0.32f,
            [](Pcm& p) {
                addTone(p, {330, 0, 0, 0.1f, 0.3f, 0.003f, 14, Wave::Square, false});
                addTone(p, {262, 0, 0.13f, 0.14f, 0.3f, 0.003f, 12, Wave::Square, false});
            },
            0.6f);
    });
    pack.sound("sound/error.ogg", [] {
        return effect(0.62f, [](Pcm& p) {
            addTone(p, {392, 0, 0, 0.2f, 0.5f, 0.005f, 6, Wave::Triangle, false});
            addTone(p, {294, 247, 0.22f, 0.38f, 0.5f, 0.005f, 4, Wave::Triangle, false});
            // About half the frequencies of the line above over the same 0.22 to 0.6 s, doubling
            // that voice an octave lower.
            addTone(p, {147, 124, 0.22f, 0.38f, 0.25f, 0.005f, 4, Wave::Square, false});
        });
    });
    pack.sound("sound/clear.ogg", [] {
        return effect(2.0f, [](Pcm& p) {
            const int run[] = {72, 76, 79, 84};
            for (int i = 0; i < 4; ++i) addPluck(p, midi(run[i]), 0.11f * static_cast<float>(i), 0.5f, 0.4f);
            // The notes of the run again, struck together at 0.5 s, after the last run note has
            // started at 0.33 s. They ring for 1.5 s, up to the end of the buffer.
            for (int n : {72, 76, 79, 84}) addBell(p, midi(n), 0.5f, 1.5f, 0.22f);
            addNoise(p, 0.5f, 0.5f, 0.08f, 0.98f, 41, 6);
        });
    });
    // Played at the splash to wake the audio output; intentionally silent.
    pack.sound("sound/nosound2.ogg", [] { return Pcm(0.25f); });
    pack.sound("sound/Multi_connect.ogg", [] {
        return effect(0.4f, [](Pcm& p) {
            addTone(p, {660, 0, 0, 0.12f, 0.4f, 0.003f, 18, Wave::Sine, false});
            addTone(p, {990, 0, 0.13f, 0.22f, 0.4f, 0.003f, 12, Wave::Sine, false});
        });
    });
    pack.sound("sound/Multi_draw.ogg", [] {
        return effect(1.0f, [](Pcm& p) {
            addPluck(p, midi(67), 0, 0.4f, 0.4f);
            addPluck(p, midi(64), 0.2f, 0.4f, 0.4f);
            addPluck(p, midi(67), 0.4f, 0.6f, 0.4f);
            addBell(p, midi(72), 0.4f, 0.6f, 0.1f);
        });
    });
    pack.sound("sound/Multi_lose.ogg", [] {
        return effect(1.4f, [](Pcm& p) {
            const int notes[] = {67, 66, 65};
            // One semitone down every 0.25 s, with 0.01 s between tones. The longer closing tone
            // enters at 0.75 s, where a fourth step would fall.
            for (int i = 0; i < 3; ++i)
                addTone(p, {midi(notes[i]), 0, 0.25f * static_cast<float>(i), 0.24f, 0.4f, 0.01f, 3, Wave::Triangle,
                            false});
            addTone(p, {midi(64), midi(62), 0.75f, 0.6f, 0.45f, 0.01f, 2.5f, Wave::Triangle, false});
        });
    });
    pack.sound("sound/Multi_timer.ogg", [] {
        return effect(
            0.1f,
            [](Pcm& p) {
                addTone(p, {1000, 0, 0, 0.08f, 0.5f, 0.002f, 30, Wave::Sine, false});
            },
            0.6f);
    });
    pack.sound("sound/Multi_vs.ogg", [] {
        return effect(1.0f, [](Pcm& p) {
            addTone(p, {120, 42, 0, 0.7f, 0.9f, 0.003f, 4, Wave::Sine, false});
            addNoise(p, 0, 0.5f, 0.5f, 0.6f, 51, 9, 0.2f);
            addBell(p, midi(79), 0.05f, 0.9f, 0.15f);
        });
    });
    pack.sound("sound/Multi_win_gethint.ogg", [] {
        return effect(1.5f, [](Pcm& p) {
            // notes and at are read with the same index, so both need six entries. The 0.1 s steps
            // widen to 0.15 s before the fourth and sixth notes.
            const int notes[] = {72, 76, 79, 76, 79, 84};
            const float at[] = {0, 0.1f, 0.2f, 0.35f, 0.45f, 0.6f};
            for (int i = 0; i < 6; ++i) addPluck(p, midi(notes[i]), at[i], 0.5f, 0.35f);
            addBell(p, midi(96), 0.6f, 0.9f, 0.12f);
            addBell(p, midi(91), 0.7f, 0.8f, 0.1f);
        });
    });
}

}  // namespace assetgen
