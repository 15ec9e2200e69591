// The page's storage for the game's records: localStorage, or, where the
// browser refuses it (disabled, private mode, a sandbox), the error it
// throws, which the game reports once and plays on without.
export class PageStorage {
  constructor() {
    this.store = null;
    this.failure = null;
    try {
      this.store = window.localStorage;
      if (!this.store) this.failure = new Error('no localStorage');
    } catch (e) {
      this.failure = e;
    }
  }

  read(key) {
    if (this.failure) throw this.failure;
    return this.store.getItem(key);
  }

  write(key, value) {
    if (this.failure) throw this.failure;
    this.store.setItem(key, value);
  }
}
