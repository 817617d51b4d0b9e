-- Örnek kullanıcı raporu: bütün giriş satırları, satıcısıyla.
-- TARIH sütunu olduğu için rapor ekranında tarih süzgeci açılır.
SELECT H.TARIH, H.FISNO, H.STOKKODU, S.STOKADI, H.GDEPO AS DEPO, H.ADET, H.BIRIM, H.FIYAT, H.TUTAR,
       SA.UNVANI AS "Satıcı"
FROM STOKHAREKET H
LEFT OUTER JOIN STOK S ON S.STOKKODU = H.STOKKODU
LEFT OUTER JOIN SATICI SA ON SA.KODU = H.CKODU
WHERE H.DURUM = 'GIRIS'
ORDER BY H.TARIH, H.ID
