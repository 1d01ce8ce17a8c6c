import { nativeChannelPresent } from '../invoke';

// Decided once when the script loads: inside the launcher, or an ordinary browser showing the preview.
export const inApp: boolean = nativeChannelPresent();
