/// <reference types="vite/client" />

interface ImportMetaEnv {
  // Origin of the web site that the browser preview opens site links on; the page's own origin when unset.
  readonly VITE_PREVIEW_WEB_BASE?: string;
}
