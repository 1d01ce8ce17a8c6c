import { Component, type ReactNode } from 'react';
import { Button } from '../../shared/kit/Button';
import { StatePanel } from '../../shared/kit/StatePanel';
import { getLocaleHelpers } from '../locale/localeHelpers';

interface ScreenBoundaryState {
  failed: boolean;
}

// A screen that breaks on a record it cannot draw takes only itself down: the sidebar and the other
// screens stay usable, and Retry draws it again.
export class ScreenBoundary extends Component<{ children?: ReactNode }, ScreenBoundaryState> {
  state: ScreenBoundaryState = { failed: false };

  static getDerivedStateFromError(): ScreenBoundaryState {
    return { failed: true };
  }

  render() {
    if (!this.state.failed) return this.props.children;
    const { t, ui } = getLocaleHelpers();
    return (
      <StatePanel
        kind="error"
        level={1}
        title={ui('state.error.title')}
        action={
          <Button variant="secondary" onClick={() => this.setState({ failed: false })}>
            {ui('state.retry')}
          </Button>
        }
      >
        {t('error.generic')}
      </StatePanel>
    );
  }
}
