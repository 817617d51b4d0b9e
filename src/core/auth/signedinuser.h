#pragma once

#include "core/auth/users.h"

#include <QString>

namespace stokdepo {

// The user signed in for this run, made once at sign-in and never changed afterwards: a change of
// rights takes effect at the next sign-in.
struct tkullanici {
    QString GirisTarihi;      // sign-in date, dd.MM.yyyy
    QString KullaniciTamAdi;  // kullanicilar.AdiSoyadi
    QString AktifSirket;      // sirketler.SirketAdi of the company signed in to
    QString KullaniciKisaAdi; // kullanicilar.KAdi
    bool YetkiEkle = false;   // EKLE: create records
    bool YetkiSil = false;    // SIL: delete records
    bool YetkiDuzelt = false; // DUZELT: change records
    bool YetkiYonet = false;  // YONET: define users

    Rights rights() const { return {YetkiEkle, YetkiSil, YetkiDuzelt, YetkiYonet}; }
};

} // namespace stokdepo
