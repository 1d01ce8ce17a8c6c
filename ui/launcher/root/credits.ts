// The maker's credit under the sidebar and below the full-window gates.
export const MAKER_LINE = "Tamra Hallorine (KELU)";
export const GATE_FOOTER_LINE = "KELU Velka · Tamra Hallorine (KELU)";
