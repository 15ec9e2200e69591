// The game's sounds through WebAudio. The module's synthesiser renders each
// clip and both music loops into buffers once, a few at a time after the
// first frame so that start-up never waits for them. Browsers keep an audio
// context silent until the player touches the page, so the first press
// resumes it; a hidden page suspends it.

const CLIP_COUNT = 17;
const MUSIC_COUNT = 2;

export class Sound {
  constructor() {
    const Context = window.AudioContext || window.webkitAudioContext;
    this.ctx = Context ? new Context() : null;
    this.clips = [];
    this.music = [];
    this.playing = [null, null];
    this.wanted = [false, false];
    this.volume = 0.8;
    this.paused = false;
    this.unlocked = false;
    if (this.ctx) {
      this.gain = this.ctx.createGain();
      this.gain.connect(this.ctx.destination);
      this.applyVolume();
    }
  }

  // Renders the buffers, one per task, so that no single task runs long.
  prepare(module) {
    if (!this.ctx) return;
    const rate = this.ctx.sampleRate;
    const jobs = [];
    for (let c = 0; c < CLIP_COUNT; c++) jobs.push(() => { this.clips[c] = this.render(module, module._ft_synth_clip(c, rate)); });
    for (let i = 0; i < MUSIC_COUNT; i++) {
      jobs.push(() => {
        this.music[i] = this.render(module, module._ft_synth_music(i, rate));
        if (this.wanted[i]) this.startMusic(i);
      });
    }
    jobs.push(() => module._ft_synth_release());
    const next = () => {
      const job = jobs.shift();
      if (!job) return;
      job();
      setTimeout(next, 0);
    };
    setTimeout(next, 0);
  }

  render(module, pointer) {
    const length = module._ft_synth_length();
    if (!pointer || length === 0) return null;
    const buffer = this.ctx.createBuffer(1, length, this.ctx.sampleRate);
    buffer.copyToChannel(module.HEAPF32.subarray(pointer >> 2, (pointer >> 2) + length), 0);
    return buffer;
  }

  // Called on every press: the first one lets the sound out.
  unlock() {
    if (!this.ctx || this.paused) return;
    this.unlocked = true;
    if (this.ctx.state === 'suspended') this.ctx.resume();
  }

  pause(paused) {
    this.paused = paused;
    if (!this.ctx) return;
    if (paused) this.ctx.suspend();
    else if (this.unlocked) this.ctx.resume();
  }

  playClip(clip) {
    if (!this.ctx || this.ctx.state !== 'running') return;
    const buffer = this.clips[clip];
    if (!buffer) return;
    const source = this.ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(this.gain);
    source.start();
  }

  setMusic(index, on) {
    this.wanted[index] = on;
    if (on) this.startMusic(index);
    else this.stopMusic(index);
  }

  startMusic(index) {
    if (!this.ctx || this.playing[index] || !this.music[index]) return;
    const source = this.ctx.createBufferSource();
    source.buffer = this.music[index];
    source.loop = true;
    source.connect(this.gain);
    source.start();
    this.playing[index] = source;
  }

  stopMusic(index) {
    const source = this.playing[index];
    if (!source) return;
    source.stop();
    source.disconnect();
    this.playing[index] = null;
  }

  // 0 (silent) to 100, as the game's sound settings give it.
  setVolume(volume) {
    this.volume = Math.max(0, Math.min(100, volume)) / 100;
    this.applyVolume();
  }

  applyVolume() {
    if (this.gain) this.gain.gain.value = this.volume;
  }
}
