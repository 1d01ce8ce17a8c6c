export interface SkeletonProps {
  height?: number | string;
  width?: number | string;
  radius?: number | string;
}

export function Skeleton({ height = 16, width = '100%', radius }: SkeletonProps) {
  return <span className="kv-skeleton" aria-hidden="true" style={{ height, width, borderRadius: radius }} />;
}
