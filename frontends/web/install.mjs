// What the home screen shows of the game, said once: the build writes the
// manifest and the page's theme colour from here and draws the icons.
export const INSTALL = {
  name: 'Fruit Trails',
  shortName: 'Fruit Trails',
  description: 'A UK-style fruit machine: holds, nudges, a bonus reel and a feature board of three trails.',
  themeColor: '#2a0b3d',
  backgroundColor: '#000000',
  // The icon: the cherry of the reels on the theme colour, inside the middle
  // 70 % so that a round or squircle mask leaves it whole.
  iconArt: 'assets/symbols/cherry.svg',
  iconArtShare: 0.7,
  iconSizes: [192, 512],
};

// Folders of the site that players never load (the test hook): kept out of
// the offline copy.
export const NOT_FOR_PLAYERS = ['test/'];
