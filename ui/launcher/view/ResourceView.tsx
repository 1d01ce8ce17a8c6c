import type { ReactNode } from 'react';
import { Button } from '../../shared/kit/Button';
import { Notice } from '../../shared/kit/Notice';
import { SkeletonGrid } from '../../shared/kit/SkeletonGrid';
import { StatePanel } from '../../shared/kit/StatePanel';
import { useLocale } from '../locale/useLocale';
import { errorText, isUnavailableError } from './errors';
import type { ResourceState } from './useResource';

export interface ResourceViewProps<T> {
  s: ResourceState<T>;
  children: (data: T) => ReactNode;
  empty?: ReactNode;
  isEmpty?: (data: T) => boolean;
  skeleton?: ReactNode;
  unavailableAction?: ReactNode;
  // the level of a panel's heading: one below the heading the view sits under (1 where there is none)
  level?: 1 | 2 | 3;
}

// Turns a resource's state into a placeholder, an error or unavailable panel, a stale-data warning, an
// empty panel or the content.
export function ResourceView<T>({
  s,
  children,
  empty,
  isEmpty,
  skeleton,
  unavailableAction,
  level = 3,
}: ResourceViewProps<T>) {
  const { t, ui } = useLocale();

  if (s.loading && s.data === null) {
    return (
      <div aria-busy="true">
        <span className="kv-visually-hidden">{ui('state.loading')}</span>
        {skeleton ?? <SkeletonGrid count={3} height={140} label={ui('state.loading')} />}
      </div>
    );
  }

  if (s.error !== null && s.data === null) {
    const unavailable = isUnavailableError(s.error);
    const retry = (
      <Button variant="secondary" onClick={() => void s.reload()}>
        {ui('state.retry')}
      </Button>
    );
    const action =
      unavailable && unavailableAction ? (
        <div className="kv-row kv-gap-8">
          {unavailableAction}
          {retry}
        </div>
      ) : (
        retry
      );
    return (
      <StatePanel
        kind={unavailable ? 'unavailable' : 'error'}
        level={level}
        title={ui(unavailable ? 'state.unavailable.title' : 'state.error.title')}
        action={action}
      >
        {unavailable ? t('view.unavailable') : errorText(s.error)}
      </StatePanel>
    );
  }

  if (s.data === null) return null;
  const data = s.data;

  return (
    <>
      {s.error !== null && (
        <div role="status" aria-live="polite" aria-atomic="true" className="stale-note">
          <Notice tone="warning">{t('view.stale')}</Notice>
        </div>
      )}
      {isEmpty?.(data) ? (empty ?? <StatePanel level={level} title={ui('state.empty')} />) : children(data)}
    </>
  );
}
