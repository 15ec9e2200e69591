// A finished game shared as a link: its record (docs/game-records.md),
// deflated and written in base64url into the address's fragment, which a
// browser never sends to a server. Opening such a link plays the game again
// on the opener's own machine; a link from another build, damaged or cut,
// opens the game as usual with one line saying why.

// The fragment that carries a record: #replay=...
export const REPLAY_FRAGMENT = '#replay=';

function toBase64Url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function through(bytes, transform) {
  const stream = new Blob([bytes]).stream().pipeThrough(transform);
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The record as it stands in a link's fragment.
export async function packRecord(text) {
  return toBase64Url(await through(new TextEncoder().encode(text), new CompressionStream('deflate-raw')));
}

// The record a link's fragment carries; throws, with the reason as its
// message, for one that cannot be read (the game reads what it gets and
// refuses a record that is not whole).
export async function unpackRecord(packed) {
  try {
    const inflated = await through(fromBase64Url(packed), new DecompressionStream('deflate-raw'));
    return new TextDecoder('utf-8', { fatal: true }).decode(inflated);
  } catch {
    throw new Error('the link is damaged or cut short');
  }
}

// The packed record of a page address's fragment, or null when it has none.
export function sharedRecordIn(hash) {
  return hash.startsWith(REPLAY_FRAGMENT) ? hash.slice(REPLAY_FRAGMENT.length) : null;
}

// The link to a game: this page (without its query) and the record.
export function linkTo(packed, page = location) {
  return `${page.origin}${page.pathname}${REPLAY_FRAGMENT}${packed}`;
}

// Shares a record as a link: the system's share sheet where the browser has
// one, else the clipboard. Resolves to the line the status line shows.
export async function shareRecord(text) {
  const link = linkTo(await packRecord(text));
  if (typeof navigator.share === 'function') {
    try {
      await navigator.share({ title: 'Fruit Trails', url: link });
      return 'shared a link to the game';
    } catch (e) {
      if (e && e.name === 'AbortError') return 'the game was not shared';
    }
  }
  if (!navigator.clipboard) throw new Error('this browser can neither share nor copy a link');
  await navigator.clipboard.writeText(link);
  return `a link to the game is on the clipboard (${link.length} characters)`;
}
