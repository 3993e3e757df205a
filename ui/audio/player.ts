import { readOfflineAudioUrl } from '../storage/storage';
import { browserPlayerDeps } from './browserPlayerDeps';
import { RecitationPlayer } from './RecitationPlayer';

/** The one recitation player of the front end, created when the script loads. */
export const recitationPlayer = new RecitationPlayer(browserPlayerDeps(readOfflineAudioUrl, __MIRAQ_ORIGINS__.wordAudioBase));
