// The page's side of the game's platform: each function hands the call to
// the host object that app.js gives the module (createFruitTrails({host})).
// Storage faults are caught here and their names handed back to the game,
// which reports them once and plays on.
mergeInto(LibraryManager.library, {
  ft_host_play_clip: function (clip) {
    Module['host'].playClip(clip);
  },
  ft_host_music: function (index, playing) {
    Module['host'].music(index, playing !== 0);
  },
  ft_host_open_link: function (address) {
    Module['host'].openLink(UTF8ToString(address));
  },
  ft_host_storage_read: function (key, out, capacity, error, errorCapacity) {
    var value;
    try {
      value = Module['host'].storageRead(UTF8ToString(key));
    } catch (e) {
      stringToUTF8(String((e && e.name) || e), error, errorCapacity);
      return -2;
    }
    if (value === null || value === undefined) return -1;
    var length = lengthBytesUTF8(value);
    if (length < capacity) stringToUTF8(value, out, capacity);
    return length;
  },
  ft_host_storage_write: function (key, value, error, errorCapacity) {
    try {
      Module['host'].storageWrite(UTF8ToString(key), UTF8ToString(value));
      return 0;
    } catch (e) {
      stringToUTF8(String((e && e.name) || e), error, errorCapacity);
      return -2;
    }
  },
  ft_host_game_lock: function (release) {
    return Module['host'].gameLock(release !== 0);
  },
  ft_host_records_lock: function () {
    return Module['host'].recordsLock();
  },
  ft_host_site_settings: function (out, capacity, error, errorCapacity) {
    var found = Module['host'].siteSettings();
    if (found === null) return -1;
    if (found.error) {
      stringToUTF8(found.error, error, errorCapacity);
      return -2;
    }
    var length = lengthBytesUTF8(found.text);
    if (length < capacity) stringToUTF8(found.text, out, capacity);
    return length;
  },
  ft_host_set_volume: function (volume) {
    Module['host'].setVolume(volume);
  },
  ft_host_can_vibrate: function () {
    return Module['host'].canVibrate ? 1 : 0;
  },
  ft_host_vibrate: function (milliseconds) {
    Module['host'].vibrate(milliseconds);
  },
  ft_host_now: function () {
    return Date.now();
  },
  ft_host_random: function () {
    var bits = new Int32Array(1);
    crypto.getRandomValues(bits);
    return bits[0];
  },
});
