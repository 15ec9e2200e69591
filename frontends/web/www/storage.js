// The page's storage for the game's records: localStorage, or, where the
// browser refuses it (disabled, private mode, a sandbox), the error it
// throws, which the game reports once and plays on without.
//
// Tabs of one browser share it, so where the browser has the Web Locks API
// two of the game's changes go under locks that every tab of the profile
// shares: the saved game's, which one tab holds for as long as it lives and
// keeps the game in progress while it does, and the records', which a tab
// holds while it re-reads the records, merges its change in and writes them.
// Without the API, the game re-reads before each write as well as it can.

const PREFIX = 'fruit-trails/v1/';
const GAME_LOCK = `${PREFIX}saved-game`;
export const RECORDS_LOCK = `${PREFIX}records`;
// A reloaded page asks for the saved game's lock while the page it replaces
// may still be letting it go; a tab that finds another playing starts a new
// game after this long.
const GAME_LOCK_WAIT_MS = 1000;
// As the game's host reports the saved game's lock (web_platform.cpp).
const LOCKS_MISSING = 0;
const LOCK_HELD = 1;
const LOCK_TAKEN = 2;

// Chromium hands a tab's localStorage writes to the other tabs a moment
// after they are made, which can be after the records' lock has passed to
// one of them, which would then merge into values that are already old. So
// every write under the lock is counted twice: in localStorage, beside the
// records, and in IndexedDB, whose committed transactions every tab sees at
// once; the next holder of the lock waits until its localStorage has the
// count IndexedDB has before it reads the records.
const COUNT_KEY = `${PREFIX}records-count`;
const COUNT_DATABASE = 'fruit-trails';
const COUNT_STORE = 'records';
// Long past any handing on of a write; a count that never arrives (storage
// cleared by half) holds the records' lock no longer than this.
const SETTLE_MS = 1000;

// An IndexedDB request or transaction as a promise.
function settled(request, success = 'onsuccess') {
  return new Promise((resolve, reject) => {
    request[success] = () => resolve(request.result);
    request.onerror = request.onabort = () => reject(request.error);
  });
}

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
    this.locks = navigator.locks ?? null;
    this.gameLock = LOCKS_MISSING;
    // Lets the saved game's lock go, while this page holds it.
    this.letGameGo = null;
    // The database that counts the records' writes, once asked for.
    this.counts = null;
  }

  read(key) {
    if (this.failure) throw this.failure;
    return this.store.getItem(key);
  }

  write(key, value) {
    if (this.failure) throw this.failure;
    this.store.setItem(key, value);
  }

  // Asks for the saved game's lock and resolves once this page holds it,
  // knows another does, or knows the browser has no such locks (`gameLock`
  // then says which).
  claimGame() {
    if (!this.locks || this.letGameGo) return Promise.resolve();
    return new Promise((resolve) => {
      // Given up on after a while (a request already granted is not undone).
      const abandon = new AbortController();
      setTimeout(() => abandon.abort(), GAME_LOCK_WAIT_MS);
      this.locks
        .request(GAME_LOCK, { signal: abandon.signal }, () => {
          this.gameLock = LOCK_HELD;
          resolve();
          return new Promise((release) => {
            this.letGameGo = release;
          });
        })
        .catch((e) => {
          this.gameLock = e.name === 'AbortError' ? LOCK_TAKEN : LOCKS_MISSING;
          resolve();
        });
    });
  }

  // The saved game's lock as the game's host reports it, let go first when
  // `release` says so.
  gameLockState(release) {
    if (release && this.letGameGo) {
      this.letGameGo();
      this.letGameGo = null;
      this.gameLock = LOCK_TAKEN;
    }
    return this.gameLock;
  }

  // Asks for the records' lock, under which `write` re-reads, merges and
  // writes the records; false where there is no lock (the game writes at
  // once). Writing twice does no harm: the second finds nothing waiting.
  recordsLock(write) {
    if (!this.locks) return false;
    this.locks.request(RECORDS_LOCK, () => this.writeCounted(write)).catch(write);
    return true;
  }

  seenCount() {
    return Number(this.read(COUNT_KEY)) || 0;
  }

  async writeCounted(write) {
    let count = null;
    let counts = null;
    try {
      if (!this.counts) {
        const open = indexedDB.open(COUNT_DATABASE, 1);
        open.onupgradeneeded = () => open.result.createObjectStore(COUNT_STORE);
        this.counts = settled(open);
      }
      counts = await this.counts;
      const counted = Number(await settled(counts.transaction(COUNT_STORE).objectStore(COUNT_STORE).get(COUNT_KEY)));
      const until = performance.now() + SETTLE_MS;
      while (this.seenCount() < counted && performance.now() < until) {
        await new Promise((resolve) => {
          window.addEventListener('storage', resolve, { once: true });
          setTimeout(resolve, 50);
        });
      }
      count = Math.max(counted || 0, this.seenCount()) + 1;
    } catch {
      // No IndexedDB: the lock alone.
    }
    write();
    if (count === null) return;
    try {
      this.write(COUNT_KEY, String(count));
      const change = counts.transaction(COUNT_STORE, 'readwrite');
      change.objectStore(COUNT_STORE).put(count, COUNT_KEY);
      await settled(change, 'oncomplete');
    } catch {
      // Not counted: the next holder waits for nothing it could miss.
    }
  }
}
