import { Component, type ComponentChildren } from 'preact';
import type { StringTable } from '../i18n/strings';

export interface RecoveryBoundaryProps {
  strings: StringTable;
  /** A change of it (another view, chapter or document) tries its children again. */
  resetKey: string;
  onExport: () => void;
  onGoHome: () => void;
  children: ComponentChildren;
}

interface State {
  error: string | null;
  resetKey: string;
}

/**
 * Catches a fault while drawing its children and shows a small recovery panel in their place:
 * what happened, a backup of the data, the way Home. The panel reads nothing of the data that
 * broke the view, so it cannot fail the same way, and it stays until `resetKey` changes.
 */
export class RecoveryBoundary extends Component<RecoveryBoundaryProps, State> {
  override state: State = { error: null, resetKey: this.props.resetKey };

  static override getDerivedStateFromError(error: unknown): Partial<State> {
    return { error: error instanceof Error ? error.message : String(error) };
  }

  static override getDerivedStateFromProps(props: RecoveryBoundaryProps, state: State): Partial<State> | null {
    return props.resetKey === state.resetKey ? null : { error: null, resetKey: props.resetKey };
  }

  override componentDidCatch(error: unknown): void {
    console.error('A view failed to draw', error);
  }

  override render() {
    const { error } = this.state;
    if (error === null) return this.props.children;
    const { strings } = this.props;
    return (
      <section class="shell-recovery panel" role="alert" aria-labelledby="shell-recovery-title">
        <h2 id="shell-recovery-title">{strings.recoveryTitle}</h2>
        <p>{strings.recoveryBody}</p>
        <p class="shell-recovery-detail" dir="ltr">
          {error}
        </p>
        <div class="shell-recovery-actions">
          <button type="button" class="btn btn-primary" onClick={this.props.onExport}>
            {strings.recoveryExport}
          </button>
          <button type="button" class="btn" onClick={this.props.onGoHome}>
            {strings.recoveryHome}
          </button>
        </div>
      </section>
    );
  }
}
