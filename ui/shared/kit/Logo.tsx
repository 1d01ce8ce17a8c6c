import { LogoMark } from './LogoMark';

export interface LogoProps {
  compact?: boolean;
  size?: number;
}

export function Logo({ compact = false, size = 30 }: LogoProps) {
  return (
    <span role="img" aria-label="KELU Velka" className="kv-logo">
      <LogoMark size={size} />
      {!compact && (
        <span className="kv-logo-text">
          <span className="kv-display" style={{ fontSize: size * 0.56 }}>
            KELU <span>VELKA</span>
          </span>
        </span>
      )}
    </span>
  );
}
