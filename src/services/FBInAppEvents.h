/*
 * Holds fixed names as compile-time strings, so that a caller such as SendShopButtonClicked names
 * a constant and a misspelling fails to compile.
 */
#pragma once

namespace lr::Analytics {

// The event-name vocabulary of the app-events service.
struct FBInAppEvents {
    static constexpr const char* ShopButtonClicked = "fb_shop_button_clicked";
    // These carry no level number. SendLevelEvent does not use them but builds its own names, such
    // as fb_level_3_start for level 3, so a change here leaves those as they are.
    static constexpr const char* LevelStart = "fb_level_start";
    static constexpr const char* LevelAchieved = "fb_level_achieved";
    static constexpr const char* LevelRestart = "fb_level_restart";
    static constexpr const char* AdCoinsViewed = "fb_ad_coins_viewed";
    static constexpr const char* AdReviveViewed = "fb_ad_revive_viewed";
    static constexpr const char* ActivatedApp = "fb_activate_app";
    static constexpr const char* AddedPaymentInfo = "fb_add_payment_info";
    static constexpr const char* AddedToCart = "fb_add_to_cart";
    static constexpr const char* AddedToWishlist = "fb_add_to_wishlist";
    static constexpr const char* CompletedRegistration = "fb_complete_registration";
    // The word order can differ between a constant and its text, here and in UnlockedAchievement
    // and ViewedContent, so look up logged events by the text.
    static constexpr const char* CompletedTutorial = "fb_tutorial_completion";
    static constexpr const char* InitiatedCheckout = "fb_initiated_checkout";
    static constexpr const char* Purchased = "fb_purchase";
    static constexpr const char* Rated = "fb_rate";
    static constexpr const char* Searched = "fb_search";
    static constexpr const char* SpentCredits = "fb_spent_credits";
    static constexpr const char* UnlockedAchievement = "fb_achievement_unlocked";
    static constexpr const char* ViewedContent = "fb_content_view";
    static constexpr const char* ClickedButton = "fb_clicked_button";
    static constexpr const char* AdType = "fb_ad_type";
    static constexpr const char* ContentID = "fb_content_id";
    static constexpr const char* ContentType = "fb_content_type";
    static constexpr const char* Currency = "fb_currency";
    static constexpr const char* Description = "fb_description";
    // This text is also the start of the three level names above and of the numbered ones, so a
    // search by prefix finds those too.
    static constexpr const char* Level = "fb_level";
    static constexpr const char* MaxRatingValue = "fb_max_rating_value";
    static constexpr const char* NumItems = "fb_num_items";
    static constexpr const char* PaymentInfoAvailable = "fb_payment_info_available";
    static constexpr const char* RegistrationMethod = "fb_registration_method";
    static constexpr const char* SearchString = "fb_search_string";
    static constexpr const char* Success = "fb_success";
};

} // namespace lr::Analytics
