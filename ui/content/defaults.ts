/** The reciter a new profile listens to, and the one assumed wherever none is chosen yet. */
export const DEFAULT_RECITER_ID = 7;
/** The tafsir a new profile reads, and the one assumed wherever none is chosen yet. */
export const DEFAULT_TAFSIR_ID = 169;
