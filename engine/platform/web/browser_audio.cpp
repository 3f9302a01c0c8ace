/*
 * Plays sounds through the browser's Web Audio. The C++ methods are thin guards over JavaScript
 * functions that share one object on the page, Module.stonesprintAudio, so one output is meant to
 * be open at a time. The constructor builds that object and records in isOpen whether it worked;
 * the functions behind the other methods use it unchecked, which is why each call tests isOpen
 * first. A sound is uploaded once with AddSound, and its id then starts any number of voices, each
 * wired from source to gain to panner to bus.
 */
#include "engine/platform/web/browser_audio.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

// The page's graph lives in Module.stonesprintAudio; ids index its sounds and voices.
EM_JS(int, OpenPageAudio, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context)
        return 0;
    var context;
    try {
        context = new Context({latencyHint: "interactive"});
    } catch (refused) {
        // Zero leaves isOpen false, and the game then runs silent: later calls do nothing or
        // return 0.
        return 0;
    }
    var audio = {context: context, buses: [context.createGain(), context.createGain()], sounds: [null],
                 voices: new Map(), nextVoice: 1, plays: {}, isSuspended: false, starts: 0};
    audio.buses.forEach(function (bus) { bus.connect(context.destination); });
    // A page's audio starts suspended until the player touches the page; the first touch, click or key
    // resumes it, unless the game has paused it meanwhile.
    var wake = function () {
        if (audio.isSuspended || context.state !== "suspended")
            return;
        // resume() returns a promise; the empty catch keeps a refusal from surfacing as an
        // unhandled rejection.
        context.resume().catch(function () {});
    };
    ["pointerdown", "pointerup", "touchend", "mousedown", "keydown", "click"].forEach(function (type) {
        // Listening in the capture phase lets the window see the event before an element's own
        // handler can stop it.
        window.addEventListener(type, wake, true);
    });
    audio.report = function () {
        // The counts are copied, so a caller holding the report cannot change them.
        return {context: context.state, plays: Object.assign({}, audio.plays), voices: audio.voices.size};
    };
    Module.stonesprintAudio = audio;
    return 1;
});

EM_JS(void, ClosePageAudio, (), {
    var audio = Module.stonesprintAudio;
    if (audio) {
        audio.context.close().catch(function () {});
        Module.stonesprintAudio = undefined;
    }
});

// Copies the samples into a page buffer, so the caller's memory is not needed afterwards. Ids
// start at 1 because entry 0 is a null placeholder, which leaves 0 free to mean failure.
EM_JS(int, AddPageSound, (const char* name, const int16_t* samples, int frames, int channels, int rate), {
    var audio = Module.stonesprintAudio;
    var buffer;
    try {
        // Web Audio throws for a buffer of no frames, so an empty sound becomes one silent frame;
        // a rate or channel count it rejects lands in the catch.
        buffer = audio.context.createBuffer(channels, Math.max(frames, 1), rate);
    } catch (refused) {
        return 0;
    }
    var first = samples >> 1;
    for (var channel = 0; channel < channels; ++channel) {
        // Samples are interleaved and HEAP16 counts in 16-bit steps, hence the halved address: in
        // stereo, frame 3 of channel 1 is at first + 7. Dividing by 32768 turns -32768 into -1 and
        // 16384 into 0.5.
        var data = buffer.getChannelData(channel);
        for (var i = 0; i < frames; ++i)
            data[i] = HEAP16[first + i * channels + channel] / 32768;
    }
    audio.sounds.push({name: UTF8ToString(name), buffer: buffer});
    return audio.sounds.length - 1;
});

EM_JS(int, StartPageVoice, (int sound, int bus, float gain, float pan, int loops), {
    var audio = Module.stonesprintAudio;
    var entry = audio.sounds[sound];
    // As many voices as a race ever needs at once; one past that is dropped, the ones playing go on.
    if (!entry || audio.voices.size >= 32)
        return 0;
    var context = audio.context;
    var source = context.createBufferSource();
    source.buffer = entry.buffer;
    source.loop = loops != 0;
    var level = context.createGain();
    level.gain.value = gain;
    var panner = context.createStereoPanner ? context.createStereoPanner() : null;
    source.connect(level);
    if (panner) {
        panner.pan.value = pan;
        level.connect(panner);
        panner.connect(audio.buses[bus]);
    } else {
        // Without a stereo panner the voice still plays, and its pan is ignored.
        level.connect(audio.buses[bus]);
    }
    var id = audio.nextVoice++;
    audio.voices.set(id, {source: source, level: level, panner: panner, bus: bus});
    source.onended = function () {
        // Runs when a sound plays out and also after stop(), so this is the one place a voice
        // leaves the map and frees its slot. A looping voice gets here only by being stopped.
        audio.voices.delete(id);
        source.disconnect();
        level.disconnect();
        if (panner)
            panner.disconnect();
    };
    source.start();
    audio.plays[entry.name] = (audio.plays[entry.name] || 0) + 1;
    return id;
});

// Glides of 10 ms, so a level that follows a racer each frame does not click.
EM_JS(void, SetPageVoice, (int id, float gain, float pan), {
    var audio = Module.stonesprintAudio;
    var voice = audio.voices.get(id);
    if (!voice)
        return;
    var now = audio.context.currentTime;
    voice.level.gain.setTargetAtTime(gain, now, 0.01);
    if (voice.panner)
        voice.panner.pan.setTargetAtTime(pan, now, 0.01);
});

// A voice that has already ended is no longer in the map, so a late stop does nothing.
EM_JS(void, StopPageVoice, (int id), {
    var voice = Module.stonesprintAudio.voices.get(id);
    if (voice)
        voice.source.stop();
});

EM_JS(void, StopPageBus, (int bus), {
    Module.stonesprintAudio.voices.forEach(function (voice) {
        if (voice.bus === bus)
            voice.source.stop();
    });
});

// 0.01 is a time constant in seconds: going from 1 to 0, the gain is near 0.37 after 10 ms and
// 0.05 after 30 ms.
EM_JS(void, SetPageBusGain, (int bus, float gain), {
    var audio = Module.stonesprintAudio;
    audio.buses[bus].gain.setTargetAtTime(gain, audio.context.currentTime, 0.01);
});

EM_JS(void, SetPageAudioSuspended, (int isSuspended), {
    var audio = Module.stonesprintAudio;
    audio.isSuspended = isSuspended != 0;
    if (audio.isSuspended) {
        // Suspending stops the context's clock, so voices hold their place and carry on from
        // there. The flag set above keeps a tap during the pause from waking the sound.
        audio.context.suspend().catch(function () {});
    } else if (!navigator.userActivation || navigator.userActivation.hasBeenActive) {
        // Before the player's first touch the browser would refuse: the touch resumes it then.
        audio.context.resume().catch(function () {});
    }
});

}  // namespace

BrowserAudioOutput::BrowserAudioOutput() : isOpen(OpenPageAudio() != 0) {}

BrowserAudioOutput::~BrowserAudioOutput() {
    if (isOpen)
        ClosePageAudio();
}

int32_t BrowserAudioOutput::AddSound(const std::string& name, const std::vector<int16_t>& samples, int32_t channels,
                                     int32_t sampleRate) {
    // The channel count divides below, so zero has to be turned away here.
    if (!isOpen || channels <= 0)
        return 0;
    // The page wants frames, not samples: 2000 stereo samples are 1000 frames.
    return AddPageSound(name.c_str(), samples.data(), static_cast<int>(samples.size() / static_cast<size_t>(channels)),
                        channels, sampleRate);
}

// The bus's number is used directly as an index into the page's two buses. A result of 0 means
// nothing was started.
int32_t BrowserAudioOutput::StartVoice(int32_t sound, AudioBus bus, float gain, float pan, bool loops) {
    return isOpen ? StartPageVoice(sound, static_cast<int>(bus), gain, pan, loops ? 1 : 0) : 0;
}

void BrowserAudioOutput::SetVoice(int32_t voice, float gain, float pan) {
    if (isOpen)
        SetPageVoice(voice, gain, pan);
}

void BrowserAudioOutput::StopVoice(int32_t voice) {
    if (isOpen)
        StopPageVoice(voice);
}

void BrowserAudioOutput::StopBus(AudioBus bus) {
    if (isOpen)
        StopPageBus(static_cast<int>(bus));
}

// Acts on the bus's shared gain node, so voices already playing follow it too, on top of their own
// gain.
void BrowserAudioOutput::SetBusGain(AudioBus bus, float gain) {
    if (isOpen)
        SetPageBusGain(static_cast<int>(bus), gain);
}

void BrowserAudioOutput::SetSuspended(bool isSuspended) {
    if (isOpen)
        SetPageAudioSuspended(isSuspended ? 1 : 0);
}

}  // namespace engine
