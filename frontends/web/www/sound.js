// The game's sounds through WebAudio. Browsers keep audio silent until the
// player touches the page, and opening an audio device and rendering the
// sounds are slow, so both are done in the page's idle moments after the
// first frame: the context (silent until a press lets it out), then each
// clip and both music loops from the module's synthesiser at the context's
// own rate, a few at a time. The first press then only lets the sound out,
// and answers as quickly as any other. A hidden page suspends the sound. How
// many clips and loops there are, the module says: the page keeps no count
// of its own.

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
    // Whether a press has let the sound out.
    this.unlocked = false;
  }

  // The module whose synthesiser makes the sounds; they are rendered from now on.
  attach(module) {
    this.module = module;
    this.renderWhenIdle();
  }

  // The audio context, made once; false where the browser has none.
  open() {
    if (this.ctx === null) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return false;
      this.ctx = new Context();
      this.gain = this.ctx.createGain();
      this.gain.connect(this.ctx.destination);
      this.applyVolume();
    }
    return true;
  }

  // Called on every press: the first one lets the sound out.
  unlock() {
    if (this.paused || this.module === null || !this.open()) return;
    if (!this.unlocked) {
      this.unlocked = true;
      // A press before the idle moments came renders the clips still missing
      // now, so that it is heard.
      for (let clip = this.missingClip(); clip < this.module._ft_clip_count(); clip = this.missingClip())
        this.renderClip(clip);
      this.wanted.forEach((on, i) => on && this.startMusic(i));
    }
    if (this.ctx.state === 'suspended') this.ctx.resume();
  }

  // The clips, then the music loops, in idle moments (as many as each has
  // time for); the synthesiser's buffer is let go after the last.
  renderWhenIdle() {
    const idle = window.requestIdleCallback
      ? (next) => window.requestIdleCallback(next, { timeout: 500 })
      : (next) => setTimeout(next, 16);
    const next = (deadline) => {
      if (!this.open()) return;
      do {
        if (!this.renderNext()) {
          this.module._ft_synth_release();
          return;
        }
      } while (deadline?.timeRemaining() > 4);
      idle(next);
    };
    idle(next);
  }

  // Renders the first clip or loop not yet rendered; false when none is left.
  renderNext() {
    const module = this.module;
    const clipCount = module._ft_clip_count();
    const clip = this.missingClip();
    if (clip < clipCount) {
      this.renderClip(clip);
      return true;
    }
    const loop = this.music.length;
    if (loop === module._ft_music_count()) return false;
    this.music[loop] = this.render(module._ft_synth_music(loop, this.ctx.sampleRate));
    this.startMusic(loop);
    return true;
  }

  missingClip() {
    let clip = 0;
    while (clip < this.module._ft_clip_count() && this.clips[clip] !== undefined) clip++;
    return clip;
  }

  renderClip(clip) {
    this.clips[clip] = this.render(this.module._ft_synth_clip(clip, this.ctx.sampleRate));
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
    // Before a press the context stays silent anyway.
    if (!this.unlocked) return;
    if (paused) this.ctx.suspend();
    else this.ctx.resume();
  }

  playClip(clip) {
    if (!this.unlocked || this.ctx.state !== 'running') return;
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
    if (!this.unlocked || !this.wanted[index] || this.playing[index] || !this.music[index]) return;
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
