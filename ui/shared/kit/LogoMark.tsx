export interface LogoMarkProps {
  size?: number;
}

// The hexagon with the product's initial. The gradient id is fixed: every copy draws the same gradient,
// so sharing one id on a page is harmless.
export function LogoMark({ size = 32 }: LogoMarkProps) {
  return (
    <svg width={size} height={size} viewBox="0 0 40 40" aria-hidden="true" focusable="false" fill="none">
      <defs>
        <linearGradient id="kv-logo-g" x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="#ff8a3d" />
          <stop offset="0.55" stopColor="#ff5a1f" />
          <stop offset="1" stopColor="#d9300f" />
        </linearGradient>
      </defs>
      <path
        d="M20 2.5 35.2 11.25v17.5L20 37.5 4.8 28.75v-17.5L20 2.5Z"
        stroke="url(#kv-logo-g)"
        strokeWidth={2.4}
        strokeLinejoin="round"
      />
      <path
        d="M13 13.5 20 26.5 27 13.5"
        stroke="#f3f4f6"
        strokeWidth={2.6}
        strokeLinecap="round"
        strokeLinejoin="round"
      />
      <circle cx={13} cy={13.5} r={2.2} fill="url(#kv-logo-g)" />
      <circle cx={27} cy={13.5} r={2.2} fill="url(#kv-logo-g)" />
    </svg>
  );
}
