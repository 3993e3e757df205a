/** Service origins fixed at build time from config/origins.json. */
declare const __MIRAQ_ORIGINS__: {
  quranApiBase: string;
  wordAudioBase: string;
  mushafFontBase: string;
  audioCdnDomain: string;
  contentCdnDomain: string;
  webFontCssHost: string;
  webFontFileHost: string;
};
