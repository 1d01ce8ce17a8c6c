import { bridge } from '../bridge/bridge';

// Site links of the settings and profile screens: a page that does not open is not worth a message.
export function openSiteQuietly(path: string): void {
  bridge.openSite(path).catch(() => {});
}
