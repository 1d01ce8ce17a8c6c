import { LanguageSelect } from '../../view/LanguageSelect';
import { GATE_FOOTER_LINE } from '../credits';

export function GateFooter() {
  return (
    <div className="gate-footer">
      <p className="kv-faint">{GATE_FOOTER_LINE}</p>
      <LanguageSelect />
    </div>
  );
}
