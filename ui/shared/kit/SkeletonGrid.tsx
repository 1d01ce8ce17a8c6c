import { Skeleton } from './Skeleton';

export interface SkeletonGridProps {
  count?: number;
  height?: number;
  label?: string;
}

export function SkeletonGrid({ count = 6, height = 300, label = 'Завантаження' }: SkeletonGridProps) {
  return (
    <div className="kv-grid" role="status" aria-label={label}>
      {Array.from({ length: count }, (_, i) => (
        <Skeleton key={i} height={height} radius={18} />
      ))}
    </div>
  );
}
