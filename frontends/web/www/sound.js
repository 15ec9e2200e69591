// The game's sounds through WebAudio. Browsers keep audio silent until the
// player touches the page, and opening an audio device is slow, so the
// context is made on the first press (which lets the sound out); the
// module's synthesiser then renders each clip and both music loops into
// buffers. A hidden page suspends the sound. How many clips and loops there
// are, the module says: the page keeps no count of its own.

export class Sound {
  constructor() {
    this.ctx = null;
    this.module = null;
    this.clips = [];
    this.music = [];
    // By loop: the source playing it, and whether the game wants it playing.
    this.playing = [];
    this.wanted = [];
    this.volume = 0.8;
    this.paused = false;
  }

  // The module whose synthesiser makes the sounds.
  attach(module) {
    this.module = module;
  }

  // Called on every press: the first one opens the sound.
  unlock() {
    if (this.paused || this.module === null) return;
    if (this.ctx === null) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.ctx = new Context();
      this.gain = this.ctx.createGain();
      this.gain.connect(this.ctx.destination);
      this.applyVolume();
      this.prepare();
    }
    if (this.ctx.state === 'suspended') this.ctx.resume();
  }

  // Renders the clips at once, so the press that opened the sound is heard,
  // and the longer music loops one per task after it.
  prepare() {
    const module = this.module,
      rate = this.ctx.sampleRate;
    const clipCount = module._ft_clip_count(),
      musicCount = module._ft_music_count();
    for (let c = 0; c < clipCount; c++) this.clips[c] = this.render(module._ft_synth_clip(c, rate));
    let loop = 0;
    const next = () => {
      if (loop === musicCount) {
        module._ft_synth_release();
        return;
      }
      const i = loop++;
      this.music[i] = this.render(module._ft_synth_music(i, rate));
      if (this.wanted[i]) this.startMusic(i);
      setTimeout(next, 0);
    };
    setTimeout(next, 0);
  }

  render(pointer) {
    const module = this.module;
    const length = module._ft_synth_length();
    if (!pointer || length === 0) return null;
    const buffer = this.ctx.createBuffer(1, length, this.ctx.sampleRate);
    buffer.copyToChannel(module.HEAPF32.subarray(pointer >> 2, (pointer >> 2) + length), 0);
    return buffer;
  }

  pause(paused) {
    this.paused = paused;
    if (!this.ctx) return;
    if (paused) this.ctx.suspend();
    else this.ctx.resume();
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
