// Test-only page: mounts PrayerView with the state a shell would hold, so the
// browser suite can drive it before the app shell hosts it. Never shipped.
import { render } from 'preact';
import { useState } from 'preact/hooks';
import '../../../../ui/appearance/tokens.css';
import { directionFor } from '../../../../ui/i18n/direction';
import { PrayerView } from '../../../../ui/prayer/PrayerView';
import { makeDefaultPrayerConfig, makeDefaultReminders } from '../../../../ui/prayer/types';

const lang = new URLSearchParams(location.search).get('lang') === 'ar' ? 'ar' : 'en';
document.documentElement.lang = lang;
document.documentElement.dir = directionFor(lang);

function Harness() {
  const [config, setConfig] = useState(makeDefaultPrayerConfig);
  const [reminders, setReminders] = useState(makeDefaultReminders);
  const [toast, setToast] = useState('');
  return (
    <main>
      <PrayerView
        uiLanguage={lang}
        prayerConfig={config}
        reminders={reminders}
        onChangePrayerConfig={setConfig}
        onChangeReminders={setReminders}
        onToast={setToast}
      />
      <output id="toast">{toast}</output>
    </main>
  );
}

render(<Harness />, document.getElementById('app')!);
