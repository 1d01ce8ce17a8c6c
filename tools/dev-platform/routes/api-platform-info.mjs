// GET /v1/platform: the platform's public facts, with the payment methods offered now.
import { apiRoute } from './api/api-route.mjs';
import { offeredMethods } from './api/shop.mjs';
import { platformInfo } from '../data/platform-info.mjs';

export default function register(platform) {
  apiRoute(
    platform,
    'GET',
    '/platform',
    () => {
      const paymentMethods = offeredMethods(platform);
      return { ...platformInfo, paymentMethods, paymentsAvailable: paymentMethods.length > 0 };
    },
    { guest: true },
  );
}
